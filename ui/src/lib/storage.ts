// Browser storage that may be unavailable (private modes, quotas, sandboxed frames).
// A failed read counts as nothing stored; a failed write or removal is ignored.

export const ACCESS_TOKEN_KEY = 'access_token';
export const LOGIN_COOKIE_TOKEN_KEY = 'login_cookie_token';
export const POST_LOGIN_REDIRECT_KEY = 'post_login_redirect';
export const PENDING_INVITE_KEY = 'pending_invite_id';

function area(kind: 'local' | 'session'): Storage | null {
  try {
    return kind === 'local' ? window.localStorage : window.sessionStorage;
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
