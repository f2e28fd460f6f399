// Every key the program keeps in the browser's key-value storage, and the one way to reach it.
// Storage may be unavailable (private modes, quotas, sandboxed frames): a failed read counts as
// nothing stored; a failed write or removal is ignored.

// Local storage
export const ACCESS_TOKEN_KEY = 'access_token';
export const LOGIN_COOKIE_TOKEN_KEY = 'login_cookie_token';
export const SAVE_MODE_KEY = 'save-mode';
export const THEME_MODE_KEY = 'theme-mode';
export const GLOBAL_VARIABLES_KEY = 'corvane-global-variables';
export const GLOBAL_HEADERS_KEY = 'api-explorer-global-headers';
export const GLOBAL_TIMEOUT_KEY = 'api-explorer-global-timeout';
export const SCRIPT_TIME_LIMIT_KEY = 'api-explorer-script-time-limit';
export const ACTIVE_ENVIRONMENT_KEY = 'api-explorer-active-env';
export const SIDEBAR_WIDTH_KEY = 'api-explorer-sidebar-width';
export const SIDEBAR_COLLAPSED_KEY = 'corvane.sidebar.collapsed';
/** The account and workspace whose local edits are not yet on the server (survives a reload). */
export const UNSAVED_WORKSPACE_KEY = 'corvane-unsaved-workspace';
/** The value of ACTIVE_ENVIRONMENT_KEY that remembers the choice of no environment. */
export const NO_ENVIRONMENT = '__none__';

// Session storage
export const POST_LOGIN_REDIRECT_KEY = 'post_login_redirect';
export const PENDING_INVITE_KEY = 'pending_invite_id';

function area(kind: 'local' | 'session'): Storage | null {
  try {
    return (kind === 'local' ? globalThis.localStorage : globalThis.sessionStorage) ?? null;
  } catch {
    return null;
  }
}

function read(kind: 'local' | 'session', key: string): string | null {
  try {
    return area(kind)?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

function write(kind: 'local' | 'session', key: string, value: string): void {
  try {
    area(kind)?.setItem(key, value);
  } catch {
    // not remembered; nothing else depends on it
  }
}

function remove(kind: 'local' | 'session', key: string): void {
  try {
    area(kind)?.removeItem(key);
  } catch {
    // nothing to undo
  }
}

export const local = {
  read: (key: string) => read('local', key),
  write: (key: string, value: string) => write('local', key, value),
  remove: (key: string) => remove('local', key),
};

export const session = {
  read: (key: string) => read('session', key),
  write: (key: string, value: string) => write('session', key, value),
  remove: (key: string) => remove('session', key),
  /** Reads and removes in one step, so a saved value is used once. */
  take(key: string): string | null {
    const value = read('session', key);
    if (value !== null) remove('session', key);
    return value;
  },
};

/** A stored key-value row; the same shape as a workspace row without its file. */
export interface StoredRow {
  key: string;
  value: string;
  enabled: boolean;
}

/** Stored rows: anything unreadable gives none; entries without a text key are dropped. */
export function readRows(key: string): StoredRow[] {
  let parsed: unknown;
  try {
    parsed = JSON.parse(local.read(key) ?? '');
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

export function writeRows(key: string, rows: readonly StoredRow[]): void {
  local.write(
    key,
    JSON.stringify(rows.map(({ key: name, value, enabled }) => ({ key: name, value, enabled }))),
  );
}
