// The send settings outside the workspace: global headers, the global time-out and the script
// time limit, as stored on this machine.
import {
  GLOBAL_HEADERS_KEY,
  GLOBAL_TIMEOUT_KEY,
  SCRIPT_TIME_LIMIT_KEY,
  local,
  readRows,
  writeRows,
  type StoredRow,
} from './storage';

export const DEFAULT_TIMEOUT_SECONDS = 4800;
export const DEFAULT_SCRIPT_TIME_LIMIT_SECONDS = 10;

export const readGlobalHeaders = (): StoredRow[] => readRows(GLOBAL_HEADERS_KEY);
export const writeGlobalHeaders = (rows: readonly StoredRow[]): void => writeRows(GLOBAL_HEADERS_KEY, rows);

/** Seconds, or null for none. A positive finite number is taken as is; "none" disables; the rest falls back. */
function readSeconds(key: string, fallback: number, allowNone: boolean): number | null {
  const text = local.read(key);
  if (text === null || text === '') return fallback;
  if (allowNone && text === 'none') return null;
  const seconds = Number(text);
  return Number.isFinite(seconds) && seconds > 0 ? seconds : fallback;
}

export const readGlobalTimeout = (): number | null =>
  readSeconds(GLOBAL_TIMEOUT_KEY, DEFAULT_TIMEOUT_SECONDS, true);

export function writeGlobalTimeout(seconds: number | null): void {
  local.write(GLOBAL_TIMEOUT_KEY, seconds === null ? 'none' : String(seconds));
}

/** The global time-out as its field shows it: empty for none, the default when nothing is stored. */
export function globalTimeoutFieldText(): string {
  const stored = local.read(GLOBAL_TIMEOUT_KEY);
  if (stored === null) return String(DEFAULT_TIMEOUT_SECONDS);
  return stored === 'none' ? '' : stored;
}

/** What an entry in the global time-out's field stores: empty is none, anything but a positive number the default. */
export function globalTimeoutFromField(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  const seconds = Number(trimmed);
  return Number.isFinite(seconds) && seconds > 0 ? seconds : DEFAULT_TIMEOUT_SECONDS;
}

/** The global headers and time-out as the send and the exported commands take them. */
export const readSendSettings = () => ({
  globalHeaders: readGlobalHeaders(),
  globalTimeout: readGlobalTimeout(),
});

/** How long a post-request script may run before it is stopped. */
export const readScriptTimeLimit = (): number =>
  readSeconds(SCRIPT_TIME_LIMIT_KEY, DEFAULT_SCRIPT_TIME_LIMIT_SECONDS, false) ??
  DEFAULT_SCRIPT_TIME_LIMIT_SECONDS;
