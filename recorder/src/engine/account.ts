// The recorder's account: the token check before every server operation, manual sign-in,
// log-in by the long-lived cookie token, the profile, sign-out, and adopting the web app's
// session.
import { ApiError, callApi } from './apiClient';
import { normaliseProfile } from './profile';
import { SIGN_IN_DATA, type RecorderProfile, type RecorderSettings } from './settings';
import { readSettings, writeSettings } from './storage';

export interface AccountAnswer {
  ok: boolean;
  needsLogin?: boolean;
  refreshed?: boolean;
  error?: string;
  profile?: RecorderProfile;
  unchanged?: boolean;
  synced?: boolean;
  clearedFromWebapp?: boolean;
  noop?: boolean;
}

type Answer = Record<string, unknown>;

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

function present(...values: unknown[]): unknown {
  return values.find((value) => value !== undefined && value !== null && value !== '');
}

/** The account identifiers of an answer, keeping the stored ones it does not carry. */
function identifiers(answer: Answer, settings: RecorderSettings): Partial<RecorderSettings> {
  const mode = present(answer.complient_mode);
  return {
    projectId: present(answer.project_id, settings.projectId) ?? null,
    userId: present(answer.user_id, settings.userId) ?? null,
    userType: present(answer.user_type, settings.userType) ?? null,
    complientMode: mode === undefined ? settings.complientMode : Number(mode),
  };
}

export async function loginByCookieToken(): Promise<void> {
  const settings = await readSettings();
  if (!settings.loginCookieToken) throw new ApiError('missing login_cookie_token', 401);
  const answer = (await callApi({
    baseUrl: settings.corvaneApiBaseUrl,
    path: '/login_by_cookie_token',
    method: 'POST',
    body: { login_cookie_token: settings.loginCookieToken },
  })) as Answer;
  if (typeof answer?.token !== 'string' || !answer.token)
    throw new Error('login_by_cookie_token response missing token');
  await writeSettings({ token: answer.token, ...identifiers(answer, settings), lastSendResult: '' });
}

async function renewOrSignOut(): Promise<AccountAnswer> {
  try {
    await loginByCookieToken();
    return { ok: true, refreshed: true };
  } catch (error) {
    await writeSettings(SIGN_IN_DATA);
    return { ok: false, needsLogin: true, error: messageOf(error) };
  }
}

export async function checkToken(): Promise<AccountAnswer> {
  const settings = await readSettings();
  if (!settings.token) {
    if (!settings.loginCookieToken) return { ok: false, needsLogin: true, error: 'missing_token' };
    return renewOrSignOut();
  }
  try {
    await callApi({
      baseUrl: settings.corvaneApiBaseUrl,
      path: '/prv_ack',
      method: 'POST',
      token: settings.token,
    });
    return { ok: true };
  } catch (error) {
    if (error instanceof ApiError && error.status === 401) return renewOrSignOut();
    return { ok: false, error: messageOf(error) };
  }
}

export async function loadProfile(afterChange: () => Promise<void>): Promise<AccountAnswer> {
  const check = await checkToken();
  if (!check.ok) return check;
  const settings = await readSettings();
  const profile = normaliseProfile(
    await callApi({
      baseUrl: settings.corvaneApiBaseUrl,
      path: '/profile',
      method: 'GET',
      token: settings.token,
    }),
  );
  await writeSettings({ profile, recordOnlyCurrentTab: profile.record_only_current_tab, lastSendResult: '' });
  await afterChange();
  return { ok: true, profile };
}

function nameMembers(answer: Answer, loginName: string) {
  const groups = [answer, answer.profile, answer.user].filter(
    (group): group is Answer => !!group && typeof group === 'object',
  );
  const first = (...keys: string[]) => present(...groups.flatMap((group) => keys.map((key) => group[key])));
  const firstName = String(first('first_name', 'firstName') ?? '');
  const lastName = String(first('last_name', 'lastName') ?? '');
  const fullName = String(
    first('full_name', 'fullName', 'name') ?? [firstName, lastName].filter(Boolean).join(' '),
  );
  const email = String(first('email') ?? loginName);
  return { firstName, lastName, fullName, email };
}

export async function signIn(
  loginName: string,
  password: string,
  afterChange: () => Promise<void>,
): Promise<AccountAnswer> {
  const settings = await readSettings();
  const answer = (await callApi({
    baseUrl: settings.corvaneApiBaseUrl,
    path: '/signin',
    method: 'POST',
    body: { login_name: loginName, password },
  })) as Answer;
  if (typeof answer?.token !== 'string' || !answer.token) throw new Error('signin response missing token');
  await writeSettings({
    token: answer.token,
    loginCookieToken: typeof answer.login_cookie_token === 'string' ? answer.login_cookie_token : '',
    authSource: 'manual',
    ...identifiers(answer, settings),
    loginName,
    ...nameMembers(answer, loginName),
    lastSendResult: '',
  });
  const loaded = await loadProfile(afterChange);
  return loaded.ok ? { ok: true } : loaded;
}

export async function signOut(afterChange: () => Promise<void>): Promise<AccountAnswer> {
  const settings = await readSettings();
  if (settings.token) {
    try {
      await callApi({
        baseUrl: settings.corvaneApiBaseUrl,
        path: '/signout',
        method: 'POST',
        token: settings.token,
      });
    } catch {
      // The local sign-in goes whatever the server says.
    }
  }
  await writeSettings(SIGN_IN_DATA);
  await afterChange();
  return { ok: true };
}

/**
 * Takes over (or drops) the web app's session. Everything left from an earlier sign-in goes
 * first: renewing with an old login cookie token would upload the next recording into the
 * account that signed in then, and its names would label the wrong account.
 */
export async function adoptWebAppSession(
  rawToken: string,
  afterChange: () => Promise<void>,
): Promise<AccountAnswer> {
  const token = rawToken.trim();
  const settings = await readSettings();
  if (token && token === settings.token && settings.authSource === 'webapp')
    return { ok: true, unchanged: true };
  if (token) {
    await writeSettings({ ...SIGN_IN_DATA, token, authSource: 'webapp', lastSendResult: '' });
    const loaded = await loadProfile(afterChange);
    if (!loaded.ok) return loaded;
    await writeSettings(nameMembers(loaded.profile as Answer, ''));
    return { ok: true, synced: true };
  }
  if (settings.authSource === 'webapp') {
    await writeSettings(SIGN_IN_DATA);
    await afterChange();
    return { ok: true, clearedFromWebapp: true };
  }
  return { ok: true, noop: true };
}
