import { describe, expect, it } from 'vitest';
import { apiPeer, envelope } from '../../test/apiPeer';
import { adoptWebAppSession, checkToken, signIn, signOut } from './account';
import { callApi } from './apiClient';
import { APPLICATION_ID } from './environment';
import { readSettings } from './storage';

const peer = apiPeer();
const nothing = async () => undefined;
const store = (values: Record<string, unknown>) => chrome.storage.local.set(values);
const signedIn = {
  token: 'access-1',
  loginCookieToken: 'cookie-1',
  authSource: 'manual',
  userId: 'u1',
  fullName: 'Ada L',
};

describe('server client', () => {
  it('sends the JSON headers, the application id and the token as stored', async () => {
    peer.answer('/profile', { body: envelope({ data: { allowed_hosts: ['*'] } }) });
    const data = await callApi({ baseUrl: peer.baseUrl, path: '/profile', method: 'GET', token: 'tok' });
    expect(data).toEqual({ allowed_hosts: ['*'] });
    expect(peer.calls[0].headers).toMatchObject({
      'content-type': 'application/json',
      'application-id': APPLICATION_ID,
      'x-version': '1.0',
      authorization: 'tok',
    });
  });

  it.each([
    [{ status: 401, body: { code: 0 } }, 'Unauthorized'],
    [{ status: 500, body: { code: 0 } }, 'HTTP 500'],
    [{ status: 200, body: { code: 7, msg: 'Refused here' } }, 'Refused here'],
    [{ status: 200, body: { code: 7 } }, 'API error'],
  ])('fails on %j with %j', async (answer, message) => {
    peer.answer('/prv_ack', answer);
    await expect(callApi({ baseUrl: peer.baseUrl, path: '/prv_ack', method: 'POST' })).rejects.toThrow(
      message,
    );
  });
});

describe('token check', () => {
  it('needs a sign-in without any token', async () => {
    expect(await checkToken()).toEqual({ ok: false, needsLogin: true, error: 'missing_token' });
    expect(peer.calls).toEqual([]);
  });

  it('renews a refused access token with the cookie token, silently', async () => {
    await store(signedIn);
    peer.answer('/prv_ack', { status: 401 });
    peer.answer('/login_by_cookie_token', { body: envelope({ token: 'access-2', project_id: 'w1' }) });
    expect(await checkToken()).toEqual({ ok: true, refreshed: true });
    expect(peer.calls[1].body).toEqual({ login_cookie_token: 'cookie-1' });
    expect(await readSettings()).toMatchObject({ token: 'access-2', projectId: 'w1', userId: 'u1' });
  });

  it('clears the sign-in when the renewal is refused too', async () => {
    await store(signedIn);
    peer.answer('/prv_ack', { status: 401 });
    peer.answer('/login_by_cookie_token', { status: 401 });
    expect(await checkToken()).toEqual({ ok: false, needsLogin: true, error: 'Unauthorized' });
    expect(await readSettings()).toMatchObject({
      token: '',
      loginCookieToken: '',
      authSource: null,
      fullName: '',
    });
  });

  it('clears the sign-in on a 401 with no cookie token', async () => {
    await store({ token: 'access-1', authSource: 'webapp' });
    peer.answer('/prv_ack', { status: 401 });
    expect(await checkToken()).toEqual({ ok: false, needsLogin: true, error: 'missing login_cookie_token' });
    expect((await readSettings()).token).toBe('');
  });

  it('keeps the sign-in when the server fails otherwise', async () => {
    await store(signedIn);
    peer.answer('/prv_ack', { status: 500 });
    expect(await checkToken()).toEqual({ ok: false, error: 'HTTP 500' });
    expect((await readSettings()).token).toBe('access-1');
  });
});

describe('manual sign-in and sign-out', () => {
  it('stores the tokens, identifiers and names, then loads the profile', async () => {
    peer.answer('/signin', {
      body: envelope({
        token: 'a',
        login_cookie_token: 'c',
        user_id: 'u',
        complient_mode: '1',
        first_name: 'Ada',
        last_name: 'L',
      }),
    });
    peer.answer('/prv_ack', { body: envelope({}) });
    peer.answer('/profile', {
      body: envelope({ allowed_hosts: ['*'], max_records: 10, record_only_current_tab: 0 }),
    });
    expect(await signIn('ada', 'pw', nothing)).toEqual({ ok: true });
    expect(await readSettings()).toMatchObject({
      token: 'a',
      loginCookieToken: 'c',
      authSource: 'manual',
      userId: 'u',
      complientMode: 1,
      loginName: 'ada',
      firstName: 'Ada',
      fullName: 'Ada L',
      email: 'ada',
      recordOnlyCurrentTab: false,
      profile: { max_records: 10 },
    });
  });

  it('stores nothing when the answer has no token', async () => {
    peer.answer('/signin', { body: envelope({ login_cookie_token: 'c' }) });
    await expect(signIn('ada', 'pw', nothing)).rejects.toThrow('signin response missing token');
    expect((await readSettings()).loginCookieToken).toBe('');
  });

  it('signs out locally even when the server fails', async () => {
    await store({ ...signedIn, loginName: 'ada' });
    peer.answer('/signout', { status: 500 });
    expect(await signOut(nothing)).toEqual({ ok: true });
    expect(await readSettings()).toMatchObject({ token: '', loginCookieToken: '', loginName: 'ada' });
  });
});

describe("adopting the web app's session", () => {
  const profileAnswers = () => {
    peer.answer('/prv_ack', { body: envelope({}) });
    peer.answer('/profile', {
      body: envelope({ allowed_hosts: ['*'], full_name: 'Web User', email: 'web@a.test' }),
    });
  };

  it('adopts a new token and drops what an earlier manual sign-in left', async () => {
    await store(signedIn);
    profileAnswers();
    expect(await adoptWebAppSession(' web-1 ', nothing)).toEqual({ ok: true, synced: true });
    expect(await readSettings()).toMatchObject({
      token: 'web-1',
      authSource: 'webapp',
      loginCookieToken: '',
      userId: null,
      fullName: 'Web User',
      email: 'web@a.test',
    });
  });

  it('makes no server call for the token it already adopted', async () => {
    await store({ token: 'web-1', authSource: 'webapp' });
    expect(await adoptWebAppSession('web-1', nothing)).toEqual({ ok: true, unchanged: true });
    expect(peer.calls).toEqual([]);
  });

  it('follows a web app sign-out, but never signs out a manual sign-in', async () => {
    await store({ token: 'web-1', authSource: 'webapp' });
    expect(await adoptWebAppSession('', nothing)).toEqual({ ok: true, clearedFromWebapp: true });
    expect((await readSettings()).token).toBe('');
    await store(signedIn);
    expect(await adoptWebAppSession('', nothing)).toEqual({ ok: true, noop: true });
    expect((await readSettings()).token).toBe('access-1');
  });

  it('answers the failure of a refused web app token', async () => {
    peer.answer('/prv_ack', { status: 401 });
    expect(await adoptWebAppSession('bad', nothing)).toMatchObject({ ok: false, needsLogin: true });
    expect((await readSettings()).token).toBe('');
  });
});
