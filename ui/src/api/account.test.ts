import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  completeGoogleLogin,
  emailSignupStart,
  loginByCookieToken,
  pageCookieToken,
  restoreSession,
  signIn,
  startGoogleLogin,
} from './account';
import { envelope, fakeServer } from '../../test/fakeServer';

const workspace = envelope({ workspace: { name: 'W', user: { email: 'u@x.io' } } });

describe('account calls', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => vi.unstubAllGlobals());

  it('exchanges the cookie token as Authorization without a bearer, then stores both tokens', async () => {
    localStorage.setItem('access_token', 'old');
    const server = fakeServer({
      '/login_by_cookie_token': envelope({ token: 'new' }),
      '/get_user_set': workspace,
    });
    const doc = await loginByCookieToken('cookie-1');
    const [exchange, fetch] = server.calls;
    expect(exchange.headers.get('Authorization')).toBe('cookie-1');
    expect(exchange.body).toEqual({});
    expect(fetch.headers.get('Authorization')).toBe('Bearer new');
    expect(localStorage.getItem('login_cookie_token')).toBe('cookie-1');
    expect(doc.user).toMatchObject({ email: 'u@x.io', login_name: '', is_active: true });
  });

  it('keeps the stored access token when the exchange returns none', async () => {
    localStorage.setItem('access_token', 'old');
    const server = fakeServer({ '/login_by_cookie_token': envelope({}), '/get_user_set': workspace });
    await loginByCookieToken('cookie-1');
    expect(localStorage.getItem('access_token')).toBe('old');
    expect(server.calls[1].headers.get('Authorization')).toBe('Bearer old');
  });

  it('fails sign-in when the answer has no login cookie token', async () => {
    fakeServer({ '/signin': envelope({}) });
    await expect(signIn('ann', 'secret')).rejects.toThrow('signin did not return login_cookie_token');
  });

  it('restores with the stored access token: test, then fetch', async () => {
    localStorage.setItem('access_token', 'tok');
    const server = fakeServer({ '/prv_ack': envelope(), '/get_user_set': workspace });
    await restoreSession();
    expect(server.paths()).toEqual(['/prv_ack', '/get_user_set']);
  });

  it('falls back to the login cookie token when the access token is refused', async () => {
    localStorage.setItem('access_token', 'stale');
    localStorage.setItem('login_cookie_token', 'cookie-1');
    const server = fakeServer({
      '/prv_ack': envelope({}, 401),
      '/login_by_cookie_token': envelope({ token: 'fresh' }),
      '/get_user_set': workspace,
    });
    await restoreSession();
    expect(server.paths()).toEqual(['/prv_ack', '/login_by_cookie_token', '/get_user_set']);
    expect(localStorage.getItem('access_token')).toBe('fresh');
  });

  it('uses a single page cookie when local storage holds no tokens', async () => {
    document.cookie = 'login_cookie_token=from-cookie';
    const server = fakeServer({
      '/login_by_cookie_token': envelope({ token: 't' }),
      '/get_user_set': workspace,
    });
    await restoreSession();
    expect(server.calls[0].headers.get('Authorization')).toBe('from-cookie');
    document.cookie = 'login_cookie_token=; expires=Thu, 01 Jan 1970 00:00:00 GMT';
  });

  it('fails without any token and makes no call', async () => {
    const server = fakeServer({});
    await expect(restoreSession()).rejects.toThrow('No login_cookie_token');
    expect(server.calls).toHaveLength(0);
  });

  it.each([
    ['a=1; login_cookie_token=x', 'x'],
    ['login_cookie_token=x; login_cookie_token=y', null],
    ['other=1', null],
  ])('page cookie in %j gives %j', (cookies, expected) => {
    expect(pageCookieToken(cookies)).toBe(expected);
  });

  it('sends invite_id to google_login only when an invitation is pending', async () => {
    const server = fakeServer({
      '/google_login': [envelope({ url: 'https://g/a' }), envelope({ url: 'https://g/b' })],
    });
    await startGoogleLogin(null, 'http://127.0.0.1:53682', true);
    await startGoogleLogin('inv-1');
    expect(server.calls[0].body).toEqual({
      as_json: true,
      redirect_uri: 'http://127.0.0.1:53682',
      is_desktop: true,
    });
    expect(server.calls[1].body).toEqual({
      as_json: true,
      redirect_uri: `${window.location.origin}/auth/google/callback`,
      is_desktop: false,
      invite_id: 'inv-1',
    });
  });

  it('marks a new user only when is_new_user is exactly true', async () => {
    fakeServer({
      '/google_callback': [
        envelope({ login_cookie_token: 'c', is_new_user: 'true' }),
        envelope({ login_cookie_token: 'c', is_new_user: true }),
      ],
      '/login_by_cookie_token': envelope({ token: 't' }),
      '/get_user_set': [workspace, workspace],
    });
    expect((await completeGoogleLogin('s', 'c')).isNewUser).toBe(false);
    expect((await completeGoogleLogin('s', 'c')).isNewUser).toBe(true);
  });

  it('reads expires_in as 0 when missing', async () => {
    fakeServer({ '/email_signup_start': envelope({ challenge_id: 'ch' }) });
    expect(await emailSignupStart('Ann', 'a@b.co', '12345678')).toEqual({ challengeId: 'ch', expiresIn: 0 });
  });
});
