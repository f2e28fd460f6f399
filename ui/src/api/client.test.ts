import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiClient, ApiError } from './client';
import { envelope, fakeServer, TEST_API_URL, TEST_APPLICATION_ID } from '../../test/fakeServer';

function client(goToLogin = vi.fn()) {
  return {
    goToLogin,
    api: new ApiClient({ baseUrl: TEST_API_URL, applicationId: TEST_APPLICATION_ID, goToLogin }),
  };
}

describe('ApiClient', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => vi.unstubAllGlobals());

  it('sends the application id and no Authorization header without a stored token', async () => {
    const server = fakeServer({ '/profile': envelope({ email: 'a@b.co' }) });
    const answer = await client().api.get('/profile');
    expect(answer).toMatchObject({ data: { email: 'a@b.co' } });
    const [call] = server.calls;
    expect(call.method).toBe('GET');
    expect(call.body).toBeUndefined();
    expect(call.headers.get('Application-Id')).toBe(TEST_APPLICATION_ID);
    expect(call.headers.has('Authorization')).toBe(false);
  });

  it('sends the stored token as a bearer and JSON bodies as application/json', async () => {
    localStorage.setItem('access_token', 'tok-1');
    const server = fakeServer({ '/save_user_set': envelope() });
    await client().api.post('/save_user_set', { payload: { workspace: {}, dashboard: {} } });
    const [call] = server.calls;
    expect(call.headers.get('Authorization')).toBe('Bearer tok-1');
    expect(call.headers.get('Content-Type')).toBe('application/json');
    expect(call.body).toEqual({ payload: { workspace: {}, dashboard: {} } });
  });

  it('leaves an Authorization header set by the call unchanged', async () => {
    localStorage.setItem('access_token', 'tok-1');
    const server = fakeServer({ '/login_by_cookie_token': envelope() });
    await client().api.post('/login_by_cookie_token', {}, { headers: { Authorization: 'cookie-9' } });
    expect(server.calls[0].headers.get('Authorization')).toBe('cookie-9');
  });

  it('counts a 2xx answer as success whatever its code', async () => {
    fakeServer({ '/save_user_set': { status: 200, body: { code: 7, msg: 'x', http_code: 200, data: {} } } });
    await expect(client().api.post('/save_user_set')).resolves.toMatchObject({ code: 7 });
  });

  it.each([
    ['without skipAuthRedirect', false, 1],
    ['with skipAuthRedirect', true, 0],
  ])('a 401 %s forgets the token and navigates %i times', async (_name, skipAuthRedirect, navigations) => {
    localStorage.setItem('access_token', 'tok-1');
    localStorage.setItem('login_cookie_token', 'cookie-9');
    fakeServer({ '/prv_ack': envelope({}, 401) });
    const { api, goToLogin } = client();
    const failure = await api.post('/prv_ack', {}, { skipAuthRedirect }).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ApiError);
    expect((failure as ApiError).status).toBe(401);
    expect(localStorage.getItem('access_token')).toBeNull();
    expect(localStorage.getItem('login_cookie_token')).toBe('cookie-9');
    expect(goToLogin).toHaveBeenCalledTimes(navigations);
  });

  it('fails other statuses with the parsed answer and keeps the token', async () => {
    localStorage.setItem('access_token', 'tok-1');
    fakeServer({ '/signin': envelope({ reason: 'nope' }, 403) });
    const failure = (await client()
      .api.post('/signin')
      .catch((e: unknown) => e)) as ApiError;
    expect(failure.status).toBe(403);
    expect(failure.body).toMatchObject({ data: { reason: 'nope' } });
    expect(localStorage.getItem('access_token')).toBe('tok-1');
  });

  it('keeps the raw text of a failed answer that is not JSON', async () => {
    fakeServer({
      '/import_postman_file': () => new Response('<html>Bad Gateway</html>', { status: 502 }) as never,
    });
    const failure = (await client()
      .api.post('/import_postman_file', new FormData())
      .catch((e: unknown) => e)) as ApiError;
    expect(failure.status).toBe(502);
    expect(failure.body).toBe('<html>Bad Gateway</html>');
  });

  it.each([
    ['an empty body', ''],
    ['a body that is not JSON', 'imported'],
    ['an envelope with a non-zero code', '{"code":5,"msg":"x"}'],
  ])('with ignoreAnswerBody, a 2xx answer with %s is success', async (_name, body) => {
    fakeServer({ '/import_postman_file': () => new Response(body, { status: 201 }) as never });
    await expect(
      client().api.post('/import_postman_file', new FormData(), { ignoreAnswerBody: true }),
    ).resolves.toBeUndefined();
  });

  it('fails with status 0 when no answer arrives', async () => {
    fakeServer({
      '/profile': () => {
        throw new TypeError('Failed to fetch');
      },
    });
    await expect(client().api.get('/profile')).rejects.toMatchObject({ status: 0 });
  });

  it('sends a multipart form without forcing a content type', async () => {
    const server = fakeServer({ '/import_postman_file': envelope() });
    const form = new FormData();
    form.append('postman_file', new Blob(['{}']), 'c.json');
    await client().api.post('/import_postman_file', form);
    expect(server.calls[0].body).toBeInstanceOf(FormData);
    expect(server.calls[0].headers.has('Content-Type')).toBe(false);
  });
});
