/** The colour family of a status; the names are the chip colours that show them. */
export type StatusClass = 'success' | 'warning' | 'error' | 'default';

/** 2xx green, 3xx amber, 4xx and above red; failed sends (0) and 1xx stay neutral. */
export function statusClass(status: number): StatusClass {
  if (status >= 200 && status <= 299) return 'success';
  if (status >= 300 && status <= 399) return 'warning';
  if (status >= 400) return 'error';
  return 'default';
}
