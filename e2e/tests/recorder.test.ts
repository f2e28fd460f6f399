import { expect, test, type Page } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { stopExtensionWorker } from '../harness/extension';
import {
  artifactsDir,
  badgeText,
  engine,
  openPopup,
  recordedCalls,
  startRig,
  stored,
  type RecorderRig,
} from './recorderSupport';

// One browser with the extension, one server and one account for the whole file, in order: the
// popup's state carries from one test to the next as it would for a user.
test.describe.configure({ mode: 'serial' });

const BODY_LIMIT = 256 * 1024;

let rig: RecorderRig;
let shop: Page;

test.beforeAll(async () => {
  test.setTimeout(120_000);
  // A small body limit, so that one recording can outgrow it.
  rig = await startRig(['--body-limit', String(BODY_LIMIT)]);
  shop = await rig.browser.context.newPage();
  await shop.goto(rig.site.url('shop.test'));
});

test.afterAll(async () => {
  await rig?.close();
});

async function screenshot(popup: Page, name: string) {
  for (const colorScheme of ['light', 'dark'] as const) {
    await popup.emulateMedia({ colorScheme });
    await popup.setViewportSize({ width: 384, height: 640 });
    await popup.screenshot({ path: `${artifactsDir}/popup-${name}-${colorScheme}.png`, fullPage: true });
  }
  await popup.emulateMedia({ colorScheme: 'light' });
}

async function startRecording(popup: Page, settings: { hosts?: string; mode?: string; limit?: string } = {}) {
  await openPopup(rig);
  if (settings.hosts !== undefined) await popup.getByLabel('Hosts to record').fill(settings.hosts);
  await popup.getByLabel('Requests to record').selectOption(settings.mode ?? 'xhr_fetch');
  await popup.locator('#record-limit').fill(settings.limit ?? '');
  await popup.getByRole('button', { name: 'Start' }).click();
  await expect(popup.locator('#status-pill')).toHaveText('Recording');
}

async function stopToDialog(popup: Page) {
  await openPopup(rig);
  await popup.getByRole('button', { name: 'Stop' }).click();
  await expect(popup.getByRole('dialog')).toBeVisible();
}

test('signs in from the popup with login name and password', async () => {
  const popup = await openPopup(rig);
  await expect(popup.locator('#status-pill')).toHaveText('Signed out');
  await expect(popup.locator('#status-block')).toHaveText('Please sign in');
  await screenshot(popup, 'signed-out');

  await popup.getByText('Use email & password instead').click();
  await popup.getByLabel('Login name / Email').fill(rig.account.email);
  await popup.getByLabel('Password').fill('wrong password');
  await popup.getByRole('button', { name: 'Sign in', exact: true }).click();
  await expect(popup.locator('#status-block')).toContainText('Signin failed');

  await popup.getByLabel('Password').fill(rig.account.password);
  await popup.getByLabel('Password').press('Enter');
  await expect(popup.locator('#status-pill')).toHaveText('Connected');
  await expect(popup.locator('#identity')).toContainText(rig.account.email);
  await expect(popup.locator('#status-block')).toContainText('Standby');
  await expect(popup.getByLabel('Password')).toHaveValue('');
  await screenshot(popup, 'idle');
});

test('records in each capture mode what the host rules let through, without cookies or browser headers', async () => {
  const popup = rig.popup;
  const expected: Record<string, string[]> = {
    xhr_fetch: [
      'GET api.shop.test/api/items',
      'POST shop.test/api/orders',
      'GET shop.test/api/profile',
      'PUT api.shop.test/api/items/1',
      'POST shop.test/api/search',
    ],
    endpoint_url: [
      'GET shop.test/',
      'GET api.shop.test/api/items',
      'POST shop.test/api/orders',
      'GET shop.test/api/profile',
      'PUT api.shop.test/api/items/1',
      'POST shop.test/api/search',
    ],
    all: [
      'GET shop.test/',
      'GET shop.test/style.css',
      'GET shop.test/app.js',
      'GET api.shop.test/api/items',
      'POST shop.test/api/orders',
      'GET shop.test/api/profile',
      'PUT api.shop.test/api/items/1',
      'POST shop.test/api/search',
    ],
  };
  for (const [mode, calls] of Object.entries(expected)) {
    await shop.bringToFront();
    // The image comes from cdn.test, outside the rules, so no mode records it.
    await startRecording(popup, { hosts: 'shop.test, *.shop.test', mode });
    await shop.reload();
    await shop.evaluate(() => (window as any).shop.calls());
    // Page loads and their style sheet and script may complete in either order.
    await expect.poll(async () => (await recordedCalls(rig)).sort()).toEqual([...calls].sort());
    await screenshot(popup, `recording-${mode}`);

    const { records } = await engine(rig, 'GET_PREVIEW');
    const put = records.find((record: any) => record.method === 'PUT');
    const names = put.headers.map((header: any) => header.name.toLowerCase());
    expect(names).toContain('x-shop');
    expect(names).not.toContain('cookie');
    expect(names).not.toContain('user-agent');
    expect(names.some((name: string) => name.startsWith('sec-'))).toBe(false);
    expect(put.body).toEqual({ type: 'raw', text: '{"qty":3}' });
    const search = records.find((record: any) => record.url.endsWith('/api/search'));
    expect(search.body).toEqual({ type: 'formData', formData: { q: ['lamp'] } });
    await engine(rig, 'DISCARD_RECORDING');
  }
});

test('a form post is recorded with its fields in the all mode', async () => {
  await shop.bringToFront();
  await shop.goto(rig.site.url('shop.test'));
  await startRecording(rig.popup, { hosts: 'shop.test', mode: 'all' });
  await shop.bringToFront();
  await shop.locator('#order').click();
  await expect(shop).toHaveTitle('Ordered');
  await expect.poll(() => recordedCalls(rig)).toContain('POST shop.test/api/form');
  const { records } = await engine(rig, 'GET_PREVIEW');
  expect(records.find((record: any) => record.url.endsWith('/api/form')).body).toEqual({
    type: 'formData',
    formData: { customer: ['Ada'] },
  });
  await engine(rig, 'DISCARD_RECORDING');
  await shop.goto(rig.site.url('shop.test'));
});

test('stop and save puts the recording, and an environment when asked, into the account', async () => {
  const popup = rig.popup;
  await shop.bringToFront();
  await startRecording(popup, { hosts: 'shop.test, *.shop.test' });
  await shop.evaluate(() => (window as any).shop.calls());
  await expect.poll(async () => (await recordedCalls(rig)).length).toBe(5);
  await stopToDialog(popup);
  await expect(popup.locator('#save-caption')).toHaveText(
    'Recording stopped. Captured requests: 5. You can save the captured records or discard them.',
  );
  await screenshot(popup, 'stopped');
  await popup.getByLabel('Collection name').fill('Shop session');
  await popup.getByLabel('Create environment from this recording').check();
  await popup.getByRole('button', { name: 'Save Recording' }).click();
  await expect(popup.locator('#status-block')).toContainText('Saved successfully: 5 records');

  // The web app's explorer shows the account's workspace document; read it as it does.
  const { token } = await stored(rig);
  const document = await rig.api('/get_user_set', undefined, token);
  const workspace = document.json.data.workspace;
  const collection = workspace.collections.find((c: any) => c.name === 'Shop session');
  expect(collection).toBeTruthy();
  expect(JSON.stringify(collection)).toContain('/api/orders');
  expect(workspace.environments.length).toBeGreaterThan(0);
});

test('export downloads a JSON file with the documented members', async () => {
  await shop.bringToFront();
  await startRecording(rig.popup, { hosts: 'shop.test, *.shop.test' });
  await shop.evaluate(() => (window as any).shop.calls());
  await expect.poll(async () => (await recordedCalls(rig)).length).toBe(5);
  await engine(rig, 'STOP_RECORDING_KEEP_DATA');
  expect(await engine(rig, 'EXPORT_JSON')).toEqual({ ok: true });
  const download = await expect
    .poll(() => rig.popup.evaluate(() => (globalThis as any).chrome.downloads.search({ state: 'complete' })))
    .toHaveLength(1)
    .then(() => rig.popup.evaluate(() => (globalThis as any).chrome.downloads.search({ state: 'complete' })));
  // Playwright's download handling saves it under a name of its own; the name the recorder asks
  // for ("corvane-recording-<time>.json") is checked by the unit tests.
  expect(download[0].mime).toBe('application/json');
  const file = JSON.parse(readFileSync(download[0].filename, 'utf8'));
  expect(Object.keys(file)).toEqual([
    'session_id',
    'collection_name',
    'create_environment',
    'host_filter',
    'exported_at',
    'records',
  ]);
  expect(file.records).toHaveLength(5);
  expect(file.host_filter).toEqual(['shop.test', '*.shop.test']);
});

test('discard in the save dialog drops the records', async () => {
  const popup = await openPopup(rig);
  // The stopped recording of the export test is still pending: the dialog opens by itself.
  await expect(popup.getByRole('dialog')).toBeVisible();
  await popup.getByRole('button', { name: 'Discard' }).click();
  await expect(popup.locator('#status-block')).toContainText('Discarded');
  expect(await recordedCalls(rig)).toEqual([]);
});

test('an upload with the server stopped fails visibly, keeps the records and succeeds after a restart', async () => {
  const popup = rig.popup;
  await shop.bringToFront();
  await startRecording(popup, { hosts: 'shop.test, *.shop.test' });
  await shop.evaluate(() => (window as any).shop.calls());
  await expect.poll(async () => (await recordedCalls(rig)).length).toBe(5);
  await stopToDialog(popup);
  await rig.stopServer();
  await popup.getByRole('button', { name: 'Save Recording' }).click();
  await expect(popup.locator('#status-block')).toContainText('Stop failed');
  await expect(popup.locator('#status-block')).toContainText('Failed to fetch');
  expect(await recordedCalls(rig)).toHaveLength(5);

  await rig.startServer();
  await openPopup(rig);
  await expect(popup.getByRole('dialog')).toBeVisible();
  await popup.getByRole('button', { name: 'Save Recording' }).click();
  await expect(popup.locator('#status-block')).toContainText('Saved successfully: 5 records');
});

test('in current-tab mode another tab shows "NO" on the badge', async () => {
  await shop.bringToFront();
  await startRecording(rig.popup, { hosts: '' });
  await shop.bringToFront();
  await expect.poll(() => badgeText(rig)).toBe('REC');
  const other = await rig.browser.context.newPage();
  await other.goto(rig.site.url('other.test'));
  await other.bringToFront();
  await expect.poll(() => badgeText(rig)).toBe('NO');
  await other.evaluate(() => fetch('/api/elsewhere'));
  await shop.bringToFront();
  await expect.poll(() => badgeText(rig)).toBe('REC');
  expect(await recordedCalls(rig)).toEqual([]);
  await other.close();
  await engine(rig, 'DISCARD_RECORDING');
});

test('the record limit stops the recording with "MAX" and keeps the last record', async () => {
  const popup = rig.popup;
  await shop.bringToFront();
  await startRecording(popup, { hosts: 'shop.test', limit: '3' });
  await shop.evaluate(() => (window as any).shop.many(6));
  await expect.poll(() => badgeText(rig)).toBe('MAX');
  expect(await recordedCalls(rig)).toHaveLength(3);
  await openPopup(rig);
  await expect(popup.locator('#save-caption')).toHaveText(
    'Maximum records reached. Recording was stopped automatically. You can save the captured records or discard them.',
  );
  await popup.getByRole('button', { name: 'Discard' }).click();
  await expect.poll(() => badgeText(rig)).toBe('');
});

test('the worker stopped mid-recording keeps its records, and the next request wakes it', async () => {
  await shop.bringToFront();
  await startRecording(rig.popup, { hosts: 'shop.test, *.shop.test' });
  await shop.evaluate(() => (window as any).shop.calls());
  await expect.poll(async () => (await recordedCalls(rig)).length).toBe(5);
  // The browser stops only a worker that has been idle for about 30 seconds, long after the
  // records reached storage.
  await expect.poll(async () => (await stored(rig)).recordedCount).toBe(5);
  const before = await recordedCalls(rig);

  await stopExtensionWorker(rig.popup);
  await shop.evaluate(() => (window as any).shop.many(2));
  await expect
    .poll(() => recordedCalls(rig))
    .toEqual([...before, 'GET shop.test/api/items', 'GET shop.test/api/items']);
  expect(await badgeText(rig)).toBe('REC');
  await engine(rig, 'DISCARD_RECORDING');
});

test('a recording larger than the server takes fails visibly and keeps its records', async () => {
  const popup = rig.popup;
  await shop.bringToFront();
  await startRecording(popup, { hosts: 'shop.test' });
  await shop.evaluate(
    (size) => fetch('/api/orders', { method: 'POST', body: JSON.stringify({ note: 'x'.repeat(size) }) }),
    BODY_LIMIT,
  );
  await expect.poll(() => recordedCalls(rig)).toEqual(['POST shop.test/api/orders']);
  await stopToDialog(popup);
  await popup.getByRole('button', { name: 'Save Recording' }).click();
  await expect(popup.locator('#status-block')).toContainText('Stop failed');
  await expect(popup.locator('#status-block')).toContainText('HTTP 413');
  expect(await recordedCalls(rig)).toEqual(['POST shop.test/api/orders']);
  await engine(rig, 'DISCARD_RECORDING');
});

test("adopts the web app's session and follows its sign-out", async () => {
  await engine(rig, 'LOGOUT');
  const signin = await rig.api('/signin', { login_name: rig.account.email, password: rig.account.password });
  const webApp = await rig.browser.context.newPage();
  await webApp.goto(`${rig.origin}/`);
  await webApp.evaluate((token) => localStorage.setItem('access_token', token), signin.json.data.token);
  await expect.poll(async () => (await stored(rig)).authSource).toBe('webapp');
  const popup = await openPopup(rig);
  await expect(popup.locator('#status-pill')).toHaveText('Connected');

  await webApp.evaluate(() => localStorage.removeItem('access_token'));
  await expect.poll(async () => (await stored(rig)).token ?? '').toBe('');
  await expect(popup.locator('#status-pill')).toHaveText('Signed out');
  await webApp.close();
});

test('"Login via Corvane" opens the web app, whose session the recorder then takes', async () => {
  expect((await stored(rig)).token ?? '').toBe('');
  // A popup of its own: the button closes the popup it was pressed in.
  const popup = await rig.browser.context.newPage();
  await popup.goto(`chrome-extension://${rig.browser.extensionId}/src/popup/popup.html`);
  await popup.waitForSelector('body[data-ready]');
  const [webApp] = await Promise.all([
    rig.browser.context.waitForEvent('page'),
    popup.getByRole('button', { name: 'Login via Corvane' }).click(),
  ]);
  await webApp.waitForLoadState();
  expect(new URL(webApp.url()).origin).toBe(rig.origin);

  // The user signs in there; the web app keeps its token where the auth sync reads it.
  const signin = await rig.api('/signin', { login_name: rig.account.email, password: rig.account.password });
  await webApp.evaluate((token) => localStorage.setItem('access_token', token), signin.json.data.token);
  await expect.poll(async () => (await stored(rig)).authSource).toBe('webapp');
  expect((await stored(rig)).token).toBe(signin.json.data.token);
  const refreshed = await openPopup(rig);
  await expect(refreshed.locator('#status-pill')).toHaveText('Connected');
  await webApp.close();
});
