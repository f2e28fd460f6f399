/** Trimmed, without trailing slashes and without a final "/noop". */
export function normaliseBaseUrl(url: string): string {
  return url
    .trim()
    .replace(/\/+$/, '')
    .replace(/\/noop$/, '');
}
