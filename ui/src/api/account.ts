// The sign-in, sign-up and session operations on the server. Each fails with a short English
// text (or the failure of its call); screens show their own localised message instead.
import { apiClient, type ApiEnvelope } from './client';
import { ACCESS_TOKEN_KEY, LOGIN_COOKIE_TOKEN_KEY, local } from '../lib/storage';
import { toUserSet } from './userSet';
import type { UserSet } from './wireRecords';

type Data = Record<string, unknown> | undefined;

// A 401 to a call that submits credentials refuses those credentials; it is not a lost
// session, so the page stays put and shows its own failure message.
const CREDENTIALS = { skipAuthRedirect: true };

function dataOf(answer: unknown): Data {
  const data = (answer as Partial<ApiEnvelope> | undefined)?.data;
  return data && typeof data === 'object' ? (data as Record<string, unknown>) : undefined;
}

function requiredText(data: Data, member: string, failure: string): string {
  const value = data?.[member];
  if (typeof value !== 'string' || value === '') throw new Error(failure);
  return value;
}

export async function fetchWorkspace(): Promise<UserSet> {
  return toUserSet(dataOf(await apiClient().get('/get_user_set'))?.workspace);
}

export async function loginByCookieToken(cookieToken: string): Promise<UserSet> {
  const answer = await apiClient().post(
    '/login_by_cookie_token',
    {},
    { headers: { Authorization: cookieToken }, skipAuthRedirect: true },
  );
  const token = dataOf(answer)?.token;
  if (typeof token === 'string' && token !== '') local.write(ACCESS_TOKEN_KEY, token);
  local.write(LOGIN_COOKIE_TOKEN_KEY, cookieToken);
  return fetchWorkspace();
}

export async function signIn(loginName: string, password: string): Promise<UserSet> {
  const answer = await apiClient().post('/signin', { login_name: loginName, password }, CREDENTIALS);
  const cookieToken = requiredText(
    dataOf(answer),
    'login_cookie_token',
    'signin did not return login_cookie_token',
  );
  return loginByCookieToken(cookieToken);
}

async function testSignIn(): Promise<void> {
  await apiClient().post('/prv_ack', {}, { skipAuthRedirect: true });
}

/** The page cookie counts only when exactly one cookie carries the name. */
export function pageCookieToken(cookies: string = document.cookie): string | null {
  const values = cookies
    .split(';')
    .map((part) => part.trim())
    .filter((part) => part.startsWith(`${LOGIN_COOKIE_TOKEN_KEY}=`))
    .map((part) => decodeURIComponent(part.slice(LOGIN_COOKIE_TOKEN_KEY.length + 1)));
  return values.length === 1 && values[0] !== '' ? values[0] : null;
}

async function restoreFromCookieToken(): Promise<UserSet> {
  const cookieToken = local.read(LOGIN_COOKIE_TOKEN_KEY) || pageCookieToken();
  if (!cookieToken) throw new Error('No login_cookie_token');
  return loginByCookieToken(cookieToken);
}

export async function restoreSession(): Promise<UserSet> {
  if (local.read(ACCESS_TOKEN_KEY)) {
    try {
      await testSignIn();
      return await fetchWorkspace();
    } catch {
      // the login cookie token may still buy a new access token
    }
  }
  return restoreFromCookieToken();
}

export function defaultGoogleRedirectUri(): string {
  return `${window.location.origin}/auth/google/callback`;
}

export async function startGoogleLogin(
  inviteId: string | null,
  redirectUri: string = defaultGoogleRedirectUri(),
  isDesktop = false,
): Promise<string> {
  const body: Record<string, unknown> = { as_json: true, redirect_uri: redirectUri, is_desktop: isDesktop };
  if (inviteId) body.invite_id = inviteId;
  return requiredText(
    dataOf(await apiClient().post('/google_login', body)),
    'url',
    'google_login did not return a url',
  );
}

export interface GoogleSignInResult {
  workspace: UserSet;
  isNewUser: boolean;
}

export async function completeGoogleLogin(
  state: string,
  code: string,
  redirectUri: string = defaultGoogleRedirectUri(),
  isDesktop = false,
): Promise<GoogleSignInResult> {
  const answer = await apiClient().post(
    '/google_callback',
    { state, code, redirect_uri: redirectUri, is_desktop: isDesktop },
    CREDENTIALS,
  );
  const data = dataOf(answer);
  const cookieToken = requiredText(
    data,
    'login_cookie_token',
    'google_callback did not return login_cookie_token',
  );
  const isNewUser = data?.is_new_user === true;
  return { workspace: await loginByCookieToken(cookieToken), isNewUser };
}

export interface SignupChallenge {
  challengeId: string;
  expiresIn: number;
}

export async function emailSignupStart(
  name: string,
  email: string,
  password: string,
): Promise<SignupChallenge> {
  const data = dataOf(await apiClient().post('/email_signup_start', { name, email, password }));
  const challengeId = requiredText(data, 'challenge_id', 'email_signup_start did not return a challenge_id');
  const expiresIn = typeof data?.expires_in === 'number' ? data.expires_in : 0;
  return { challengeId, expiresIn };
}

export async function emailSignupConfirm(challengeId: string, pin: string): Promise<UserSet> {
  const data = dataOf(
    await apiClient().post('/email_signup_confirm', { challenge_id: challengeId, pin }, CREDENTIALS),
  );
  const cookieToken = requiredText(
    data,
    'login_cookie_token',
    'email_signup_confirm did not return login_cookie_token',
  );
  return loginByCookieToken(cookieToken);
}
