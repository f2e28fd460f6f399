// The default name of a recording: the tab's title or host, cleaned, with the local time.
const pad = (n: number) => String(n).padStart(2, '0');

export function defaultRecordingName(title: string, host: string, now: Date): string {
  const cleaned = (title || host || 'Recording')
    .replace(/[\\/:*?"<>|]+/g, ' ')
    .replace(/\s+/g, ' ')
    .trim()
    .slice(0, 60);
  const stamp = `${now.getFullYear()}${pad(now.getMonth() + 1)}${pad(now.getDate())}-${pad(now.getHours())}${pad(now.getMinutes())}`;
  return `${cleaned || 'Recording'} - ${stamp}`;
}
