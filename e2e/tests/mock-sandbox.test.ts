// Mock answers are served on the app's own origin, where the web app keeps its tokens: a mock
// page must run as an opaque origin that reaches none of the app's storage.
import { expect, test, type APIRequestContext } from '@playwright/test';
import { applicationId, base, createAccount } from './accountSupport';

const token = 'app-token-that-a-mock-must-not-read';

// The page tries, from its own script, what a stolen session would need.
const mockPage = `<!doctype html><html><head><title>Mock page</title><script>
  try { document.title = 'read:' + localStorage.getItem('access_token'); } catch { document.title = 'refused'; }
  try { document.cookie = 'planted=1; path=/'; } catch {}
  navigator.serviceWorker?.register('sw.js', { scope: './' }).catch(() => {});
</script></head><body><p>Mocked</p></body></html>`;

async function mockWithPage(request: APIRequestContext) {
  const identity = await createAccount(request);
  const call = async (path: string, data: object, bearer = '') => {
    const response = await request.post(`${base()}/v7${path}`, {
      headers: { 'Application-Id': applicationId, ...(bearer && { Authorization: `Bearer ${bearer}` }) },
      data,
    });
    expect(response.ok(), `${path}: ${await response.text()}`).toBe(true);
    return (await response.json()).data;
  };
  const session = await call('/signin', { login_name: identity.email, password: identity.password });
  const mock = await call('/create_mock', { name: 'Sandboxed' }, session.token);
  await call(
    '/save_mock_item',
    { guid: mock.guid, endpoint: 'page', content_type: 'text/html', body: mockPage },
    session.token,
  );
  await call(
    '/save_mock_item',
    { guid: mock.guid, endpoint: 'sw.js', content_type: 'text/javascript', body: 'self.onfetch = () => {};' },
    session.token,
  );
  return `${mock.url}/page`;
}

test('a mock page cannot read the app origin storage, set its cookies or register a service worker', async ({
  page,
  request,
}) => {
  const mockUrl = await mockWithPage(request);
  // Any page of the app's origin will do; the health answer runs no app code that could touch the token.
  const appOriginPage = `${base()}/v7/health`;
  await page.goto(appOriginPage);
  await page.evaluate((value) => localStorage.setItem('access_token', value), token);

  const answer = await page.goto(mockUrl);
  expect(answer!.headers()['content-security-policy']).toBe('sandbox');
  expect(answer!.headers()['x-content-type-options']).toBe('nosniff');
  await expect(page.getByText('Mocked')).toBeVisible();
  // The page's script never ran as the app: it neither read the token nor renamed the page.
  await expect(page).toHaveTitle('Mock page');

  // Whatever runs in the mock page runs as an opaque origin.
  const reach = await page.evaluate(async () => {
    const attempt = async (action: () => unknown) => {
      try {
        return `allowed: ${String(await action())}`;
      } catch (error) {
        return `refused: ${(error as Error).name}`;
      }
    };
    return {
      origin: self.origin,
      storage: await attempt(() => localStorage.getItem('access_token')),
      cookie: await attempt(() => {
        document.cookie = 'planted=1; path=/';
        return document.cookie;
      }),
      worker: await attempt(() =>
        navigator.serviceWorker.register('sw.js', { scope: './' }).then(() => 'registered'),
      ),
    };
  });
  expect(reach.origin).toBe('null');
  expect(reach.storage).toMatch(/^refused/);
  expect(reach.cookie).not.toContain('planted=1');
  expect(reach.worker).not.toBe('allowed: registered');

  // Back on the app's origin: its token is intact, and nothing was planted there.
  await page.goto(appOriginPage);
  const app = await page.evaluate(async () => ({
    token: localStorage.getItem('access_token'),
    cookie: document.cookie,
    workers: (await navigator.serviceWorker.getRegistrations()).length,
  }));
  expect(app).toEqual({ token, cookie: '', workers: 0 });
  expect((await page.context().cookies()).map((cookie) => cookie.name)).not.toContain('planted');
});
