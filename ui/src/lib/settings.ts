import type { KeyValueRow } from '../workspace/records';

export const GLOBAL_VARIABLES_KEY = 'corvane-global-variables';
export const GLOBAL_HEADERS_KEY = 'api-explorer-global-headers';
export const GLOBAL_TIMEOUT_KEY = 'api-explorer-global-timeout';
export const SCRIPT_TIME_LIMIT_KEY = 'api-explorer-script-time-limit';
export const ACTIVE_ENVIRONMENT_KEY = 'api-explorer-active-env';
export const NO_ENVIRONMENT = '__none__';

export const DEFAULT_TIMEOUT_SECONDS = 4800;
export const DEFAULT_SCRIPT_TIME_LIMIT_SECONDS = 10;

/** Storage can be missing or refuse access (private modes); both read as "not stored". */
export function readSetting(key: string): string | null {
  try {
    return globalThis.localStorage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeSetting(key: string, value: string): void {
  globalThis.localStorage?.setItem(key, value);
}

/** Stored rows: anything unreadable gives none; entries without a text key are dropped. */
export function readRows(key: string): KeyValueRow[] {
  let parsed: unknown;
  try {
    parsed = JSON.parse(readSetting(key) ?? '');
  } catch {
    return [];
  }
  if (!Array.isArray(parsed)) return [];
  return parsed
    .filter(
      (entry): entry is Record<string, unknown> =>
        typeof entry === 'object' && entry !== null && typeof entry.key === 'string',
    )
    .map((entry) => ({
      key: entry.key as string,
      value: entry.value === undefined || entry.value === null ? '' : String(entry.value),
      enabled: entry.enabled !== false,
    }));
}

export function writeRows(key: string, rows: readonly KeyValueRow[]): void {
  writeSetting(
    key,
    JSON.stringify(rows.map(({ key: name, value, enabled }) => ({ key: name, value, enabled }))),
  );
}

export const readGlobalHeaders = (): KeyValueRow[] => readRows(GLOBAL_HEADERS_KEY);
export const writeGlobalHeaders = (rows: readonly KeyValueRow[]): void => writeRows(GLOBAL_HEADERS_KEY, rows);

/** Seconds, or null for none. A positive finite number is taken as is; "none" disables; the rest falls back. */
function readSeconds(key: string, fallback: number, allowNone: boolean): number | null {
  const text = readSetting(key);
  if (text === null || text === '') return fallback;
  if (allowNone && text === 'none') return null;
  const seconds = Number(text);
  return Number.isFinite(seconds) && seconds > 0 ? seconds : fallback;
}

export const readGlobalTimeout = (): number | null =>
  readSeconds(GLOBAL_TIMEOUT_KEY, DEFAULT_TIMEOUT_SECONDS, true);

export function writeGlobalTimeout(seconds: number | null): void {
  writeSetting(GLOBAL_TIMEOUT_KEY, seconds === null ? 'none' : String(seconds));
}

/** How long a post-request script may run before it is stopped. */
export const readScriptTimeLimit = (): number =>
  readSeconds(SCRIPT_TIME_LIMIT_KEY, DEFAULT_SCRIPT_TIME_LIMIT_SECONDS, false) ??
  DEFAULT_SCRIPT_TIME_LIMIT_SECONDS;
