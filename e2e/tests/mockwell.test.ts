import { expect, test, type Locator, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { applicationId, base } from './accountSupport';
import { localRecords, signedInExplorer } from './explorerSupport';

// Mockwell in Chromium against the real server: the user's steps, and the mock answering the
// endpoints they made at its live URL.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'mockwell');

// A notification shown over an open dialog sits outside the dialog's accessibility tree.
const notice = (page: Page, text: string) =>
  page.getByRole('alert', { includeHidden: true }).filter({ hasText: text });
const list = (page: Page) => page.getByTestId('mock-list');
const listed = (page: Page, name: string) => list(page).getByText(name, { exact: true });
const detail = (page: Page) => page.getByTestId('endpoint-detail');

async function replaceCode(editor: Locator, text: string) {
  await editor.click();
  await editor.page().keyboard.press('Control+A');
  await editor.page().keyboard.insertText(text);
}

async function chooseMethod(scope: Locator, method: string) {
  await scope.getByRole('combobox', { name: 'Method' }).click();
  await scope.page().getByRole('option', { name: method, exact: true }).click();
}

async function switchLanguage(page: Page) {
  await page.getByTestId('user-menu').click();
  await page.getByRole('menuitem', { name: /^(Switch Language|החלף שפה)/ }).click();
  await page.keyboard.press('Escape');
}

/** A call to the server's API with the page's own token. */
async function api(page: Page, path: string, data: object) {
  const token = await page.evaluate(() => localStorage.getItem('access_token'));
  const answer = await fetch(`${base()}/v7${path}`, {
    method: 'POST',
    headers: {
      'Application-Id': applicationId,
      Authorization: `Bearer ${token}`,
      'Content-Type': 'application/json',
    },
    body: JSON.stringify(data),
  });
  expect(answer.ok, `${path}: ${answer.status}`).toBe(true);
  return (await answer.json()).data;
}

/** Signed in, on Mockwell, with the server "My API!" created through the New Server dialog. */
async function withMockServer(page: Page, request: Parameters<typeof signedInExplorer>[1]) {
  await signedInExplorer(page, request);
  await page.goto(`${base()}/mock`);
  await expect(
    page.getByText('No endpoints yet. Add your first mock endpoint to get started.'),
  ).toBeVisible();
  await expect(page.getByRole('button', { name: 'Add Endpoint' })).toBeDisabled();
  await page.getByRole('button', { name: 'New Server' }).click();
  const dialog = page.getByRole('dialog', { name: 'New Server' });
  await expect(dialog.getByRole('button', { name: 'Create' })).toBeDisabled();
  await dialog.getByLabel('Server name').fill('  My API!  ');
  await dialog.getByLabel('Server name').press('Enter');
  await expect(notice(page, 'Mock server ready.')).toBeVisible();
  await expect(dialog).toBeHidden();
  await expect(listed(page, 'My API!')).toBeVisible();
  await expect(page.getByRole('button', { name: 'New Server' })).toBeDisabled();
  const [mock] = (await api(page, '/get_mocks', {})).mocks as { guid: string; url: string }[];
  return mock;
}

/** The mock's live answer, as any client of it would get it. */
async function live(url: string, method = 'GET') {
  const answer = await fetch(url, { method });
  return { status: answer.status, headers: answer.headers, body: await answer.text() };
}

test('create the server, keep built-ins read-only, add, edit, duplicate and delete endpoints that answer live', async ({
  page,
  context,
  request,
}) => {
  test.setTimeout(180_000);
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.setViewportSize({ width: 1280, height: 800 });
  const mock = await withMockServer(page, request);

  // The four built-ins: listed, read-only, without Save or Delete.
  for (const name of ['Hello', 'List users', 'Get user', 'Create user'])
    await expect(listed(page, name)).toBeVisible();
  await listed(page, 'Hello').click();
  await expect(detail(page).getByText('Built-in')).toBeVisible();
  await expect(detail(page).getByLabel('Name')).toBeDisabled();
  await expect(detail(page).getByLabel('Endpoint')).toBeDisabled();
  await expect(detail(page).getByLabel('Status')).toBeDisabled();
  await expect(detail(page).getByRole('button', { name: 'Save' })).toHaveCount(0);
  await expect(detail(page).getByRole('button', { name: 'Delete', exact: true })).toHaveCount(0);
  await expect(detail(page).getByRole('textbox', { name: 'Response Body' })).toHaveAttribute(
    'aria-readonly',
    'true',
  );
  await list(page).getByRole('button', { name: 'Actions', exact: true }).nth(1).click();
  await expect(page.getByRole('menuitem', { name: 'Duplicate' })).toBeVisible();
  await expect(page.getByRole('menuitem', { name: 'Delete' })).toHaveCount(0);
  await page.keyboard.press('Escape');

  // Add Endpoint: each check marks its field and sends nothing.
  await list(page).getByRole('button', { name: 'Add Endpoint' }).click();
  const dialog = page.getByRole('dialog', { name: 'Add Endpoint' });
  const save = dialog.getByRole('button', { name: 'Save' });
  const body = dialog.getByRole('textbox', { name: 'Response Body (JSON)' });
  await save.click();
  await expect(dialog.getByLabel('Endpoint')).toHaveAttribute('aria-invalid', 'true');
  await dialog.getByLabel('Endpoint').fill('orders/7');
  for (const status of ['99', '600']) {
    await dialog.getByLabel('Status').fill(status);
    await save.click();
    await expect(dialog.getByLabel('Status')).toHaveAttribute('aria-invalid', 'true');
  }
  await expect(dialog.getByLabel('Endpoint')).toHaveAttribute('aria-invalid', 'false');
  await dialog.getByLabel('Status').fill('201');
  await dialog.getByLabel('Value 1', { exact: true }).fill('');
  await save.click();
  await expect(dialog.getByText('A Content-Type header is required.')).toBeVisible();
  await expect(dialog.getByLabel('Value 1', { exact: true })).toHaveAttribute('aria-invalid', 'true');
  await dialog.getByLabel('Value 1', { exact: true }).fill('application/json');
  await replaceCode(body, '{"id": 7,}');
  await save.click();
  await expect(dialog.getByText('Invalid JSON')).toBeVisible();
  await expect(
    dialog.getByText('Content-Type is required and sets the response content type.'),
  ).toBeVisible();

  // The server's refusals are told in its words and the dialog keeps what was typed.
  await dialog.getByRole('button', { name: 'Add header' }).click();
  await dialog.getByLabel('Header 2', { exact: true }).fill('Set-Cookie');
  await dialog.getByLabel('Value 2', { exact: true }).fill('session=1');
  await replaceCode(body, '{"id": 7}');
  await dialog.getByLabel('Name').fill('Order');
  await chooseMethod(dialog, 'POST');
  await save.click();
  await expect(notice(page, 'invalid header: the header "Set-Cookie" cannot be set by a mock')).toBeVisible();
  await expect(dialog).toBeVisible();
  await expect(dialog.getByLabel('Header 2', { exact: true })).toHaveValue('Set-Cookie');
  await dialog.getByLabel('Header 2', { exact: true }).fill('X-Shop');
  await dialog.getByLabel('Value 2', { exact: true }).fill('yes');
  await dialog.getByLabel('Status').fill('150');
  await save.click();
  await expect(notice(page, 'status_code must be a whole number from 200 to 599')).toBeVisible();
  await expect(dialog.getByLabel('Name')).toHaveValue('Order');
  await dialog.getByLabel('Status').fill('201');
  await save.click();
  await expect(notice(page, 'Endpoint saved.')).toBeVisible();
  await expect(dialog).toBeHidden();

  // Copy URL gives the live URL, which answers with what was configured.
  await listed(page, 'Order').click();
  await detail(page).getByRole('button', { name: 'Copy URL' }).click();
  await expect(notice(page, 'Copied!')).toBeVisible();
  const orderUrl = await page.evaluate(() => navigator.clipboard.readText());
  expect(orderUrl).toBe(`${mock.url}/orders/7`);
  let answer = await live(orderUrl, 'POST');
  expect(answer.status).toBe(201);
  expect(answer.headers.get('x-shop')).toBe('yes');
  expect(answer.headers.get('content-type')).toBe('application/json');
  expect(JSON.parse(answer.body)).toEqual({ id: 7 });
  await detail(page).getByRole('button', { name: 'Mock URL' }).click();
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(mock.url);

  // Edit and save.
  await detail(page).getByLabel('Status').fill('202');
  await replaceCode(detail(page).getByRole('textbox', { name: 'Response Body' }), '{"id": 8}');
  await detail(page).getByRole('button', { name: 'Save' }).click();
  await expect(notice(page, 'Endpoint saved.')).toBeVisible();
  await expect.poll(async () => (await live(orderUrl, 'POST')).status).toBe(202);
  expect(JSON.parse((await live(orderUrl, 'POST')).body)).toEqual({ id: 8 });

  // Duplicate a built-in with a header of its own: the copy answers in its place.
  await listed(page, 'Hello').click();
  await detail(page).getByRole('button', { name: 'Add header' }).click();
  await detail(page).getByLabel('Header 2', { exact: true }).fill('X-Copy');
  await detail(page).getByLabel('Value 2', { exact: true }).fill('mine');
  await detail(page).getByRole('button', { name: 'Duplicate' }).click();
  await expect(notice(page, 'Endpoint saved.')).toBeVisible();
  await expect(listed(page, 'Hello copy')).toBeVisible();
  await expect.poll(async () => (await live(`${mock.url}/hello`)).headers.get('x-copy')).toBe('mine');

  // Delete with the confirmation: the detail returns to the placeholder and the URL to 404.
  await listed(page, 'Order').click();
  await detail(page).getByRole('button', { name: 'Delete', exact: true }).click();
  const confirmation = page.getByRole('dialog', { name: 'Delete Endpoint' });
  await expect(confirmation.getByText('Delete "Order"? This cannot be undone.')).toBeVisible();
  await confirmation.getByRole('button', { name: 'Delete' }).click();
  await expect(notice(page, 'Endpoint deleted.')).toBeVisible();
  await expect(listed(page, 'Order')).toBeHidden();
  await expect(page.getByText('Select an endpoint to see its URL and response.')).toBeVisible();
  expect((await live(orderUrl, 'POST')).status).toBe(404);
});

test('an endpoint with a method the editor does not offer keeps it when saved', async ({ page, request }) => {
  const mock = await withMockServer(page, request);
  await api(page, '/save_mock_item', {
    guid: mock.guid,
    name: 'Probe',
    method: 'HEAD',
    endpoint: 'probe',
    status_code: 200,
  });
  await page.getByRole('button', { name: 'Reload' }).click();
  await listed(page, 'Probe').click();
  await expect(detail(page).getByRole('combobox', { name: 'Method' })).toHaveText('HEAD');
  await detail(page).getByLabel('Status').fill('204');
  await detail(page).getByRole('button', { name: 'Save' }).click();
  await expect(notice(page, 'Endpoint saved.')).toBeVisible();
  const items = (await api(page, '/get_mock', { guid: mock.guid })).mock.doc.items as {
    name: string;
    method: string;
    status_code: number;
  }[];
  expect(items.find((item) => item.name === 'Probe')).toMatchObject({ method: 'HEAD', status_code: 204 });
  expect((await live(`${mock.url}/probe`, 'HEAD')).status).toBe(204);
});

test('a failed endpoint load offers Retry and never reads as no endpoints', async ({ page, request }) => {
  await withMockServer(page, request);
  await page.route('**/v7/get_mock', (route) =>
    route.fulfill({ status: 503, body: '{"code":1,"msg":"down","http_code":503,"data":{}}' }),
  );
  await page.reload();
  await expect(page.getByText('Could not load the endpoints.').first()).toBeVisible();
  await expect(page.getByText('No endpoints yet. Add your first mock endpoint to get started.')).toHaveCount(
    0,
  );
  await page.unroute('**/v7/get_mock');
  await page.getByTestId('detail-placeholder').getByRole('button', { name: 'Retry' }).click();
  await expect(listed(page, 'Hello')).toBeVisible();
  await expect(page.getByText('Could not load the endpoints.')).toHaveCount(0);
});

test('Export as Collection saves the unsaved workspace first and the API Explorer opens with both', async ({
  page,
  request,
}) => {
  await withMockServer(page, request);
  // An edit the server has not seen yet, made in the API Explorer.
  await page.goto(`${base()}/api-explorer`);
  await page.getByRole('banner').getByRole('button', { name: 'New Collection', exact: true }).click();
  const nameDialog = page.getByRole('dialog', { name: 'New Collection' });
  await nameDialog.getByLabel('Collection Name').fill('Local only');
  await nameDialog.getByLabel('Collection Name').press('Enter');
  await expect
    .poll(async () => (await localRecords(page, 'collections')).map((c) => c.name))
    .toEqual(['Local only']);

  await page.getByRole('banner').getByRole('button', { name: 'Mockwell' }).click();
  await list(page).getByRole('button', { name: 'Actions', exact: true }).first().click();
  await page.getByRole('menuitem', { name: 'Export as Collection' }).click();
  const dialog = page.getByRole('dialog', { name: 'Export as Collection' });
  await expect(dialog.getByLabel('Collection name')).toHaveValue('My API!');
  await dialog.getByLabel('Collection name').fill('From mock');
  await dialog.getByRole('button', { name: 'Export' }).click();
  await expect(notice(page, 'Mock exported as a collection.')).toBeVisible();
  await notice(page, 'Mock exported as a collection.')
    .getByRole('button', { name: 'Open in Corvane' })
    .click();
  await expect(page).toHaveURL(`${base()}/api-explorer`);
  await expect
    .poll(async () => (await localRecords(page, 'collections')).map((c) => c.name).sort())
    .toEqual(['From mock', 'Local only']);
  const document = await fetch(`${base()}/v7/get_user_set`, {
    headers: {
      'Application-Id': applicationId,
      Authorization: `Bearer ${await page.evaluate(() => localStorage.getItem('access_token'))}`,
    },
  }).then((answer) => answer.json());
  expect((document.data.workspace.collections as { name: string }[]).map((c) => c.name).sort()).toEqual([
    'From mock',
    'Local only',
  ]);
});

const answerOf = (items: object[], mockName?: string) =>
  JSON.stringify({ ...(mockName && { mock_name: mockName }), items });

test('the wizard copies the prompt and imports a pasted answer; a bad answer is refused', async ({
  page,
  context,
  request,
}) => {
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const mock = await withMockServer(page, request);
  await list(page).getByRole('button', { name: 'Generate with AI' }).click();
  const wizard = page.getByRole('dialog', { name: 'Generate Endpoints with AI' });
  await wizard.getByRole('button', { name: 'Copy Prompt' }).click();
  await expect(wizard.getByRole('button', { name: 'Copied!' })).toBeVisible();
  expect(await page.evaluate(() => navigator.clipboard.readText())).toContain('"items"');
  await wizard.getByRole('button', { name: 'Next' }).click();

  const pasted = wizard.getByRole('textbox', { name: 'Paste response' });
  const save = wizard.getByRole('button', { name: 'Save Endpoints' });
  const refusal = wizard.getByText("That doesn't match the expected format ({ mock_name, items: [...] }).");
  await expect(save).toBeDisabled();
  for (const bad of ['{"items": [', '[{"endpoint": "a"}]', answerOf([{ method: 'GET' }]), answerOf([])]) {
    await replaceCode(pasted, bad);
    await expect(refusal).toBeVisible();
    await expect(save).toBeDisabled();
  }
  await replaceCode(
    pasted,
    answerOf(
      [
        { name: 'Products', endpoint: '/products', body: [{ id: 1 }] },
        {
          name: 'Teapot',
          method: 'PATCH',
          endpoint: 'tea',
          status_code: 418,
          headers: { 'X-Tea': 'earl grey' },
        },
      ],
      'Shop',
    ),
  );
  await expect(refusal).toBeHidden();
  await expect(wizard.getByTestId('ai-preview')).toContainText('Shop · 2 endpoint(s)');
  await expect(wizard.getByTestId('ai-preview')).toContainText('/products');
  await expect(wizard.getByTestId('ai-preview')).toContainText('418');
  await wizard.getByRole('button', { name: 'Back' }).click();
  await wizard.getByRole('button', { name: 'Next' }).click();
  await save.click();
  await expect(notice(page, 'Endpoints imported.')).toBeVisible();
  await expect(wizard).toBeHidden();
  await expect(listed(page, 'Products')).toBeVisible();
  await expect(listed(page, 'Teapot')).toBeVisible();
  const tea = await live(`${mock.url}/tea`, 'PATCH');
  expect(tea.status).toBe(418);
  expect(tea.headers.get('x-tea')).toBe('earl grey');
  expect(JSON.parse((await live(`${mock.url}/products`)).body)).toEqual([{ id: 1 }]);

  // Reopened, the wizard starts again with an empty text.
  await list(page).getByRole('button', { name: 'Generate with AI' }).click();
  await wizard.getByRole('button', { name: 'Next' }).click();
  await expect(pasted).toHaveText('');
});

test('with no way to copy, the wizard shows the prompt to select by hand', async ({ page, request }) => {
  // Plain http to a LAN address: no clipboard interface, and the copy command refused.
  await page.addInitScript(() => {
    Object.defineProperty(navigator, 'clipboard', { value: undefined });
    document.execCommand = () => false;
  });
  await withMockServer(page, request);
  await list(page).getByRole('button', { name: 'Generate with AI' }).click();
  const wizard = page.getByRole('dialog', { name: 'Generate Endpoints with AI' });
  await wizard.getByRole('button', { name: 'Copy Prompt' }).click();
  await expect(wizard.getByText('Could not copy')).toBeVisible();
  const prompt = wizard.getByLabel('Prompt');
  await expect(prompt).toBeFocused();
  expect(await prompt.inputValue()).toContain('"items"');
  expect(
    await prompt.evaluate((field: HTMLTextAreaElement) => field.selectionEnd - field.selectionStart),
  ).toBe((await prompt.inputValue()).length);
});

test('Create Request opens the endpoint in "Mock Requests" and Send gets the mock\'s body', async ({
  page,
  request,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  const mock = await withMockServer(page, request);
  await listed(page, 'Get user').click();
  await detail(page).getByRole('button', { name: 'Create Request' }).click();
  await expect(page).toHaveURL(/\/api-explorer/);
  await expect(page.getByRole('treeitem').filter({ hasText: 'Mock Requests' })).toBeVisible();
  await expect(page.getByTestId('tab-strip')).toContainText('Get user');
  await expect(page.getByText('{{My_API_url}}')).toBeVisible();
  expect(
    JSON.parse((await page.evaluate(() => localStorage.getItem('corvane-global-variables'))) ?? '[]'),
  ).toEqual([{ key: 'My_API_url', value: mock.url, enabled: true }]);
  await page.getByTestId('send-request').click();
  await expect(page.getByTestId('response-panel').locator('.cm-content')).toContainText(
    '"name": "Ada Lovelace"',
  );
});

test('Mockwell in light, dark, Hebrew and a narrow window', async ({ page, request }) => {
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1280, height: 800 });
  await withMockServer(page, request);
  await listed(page, 'Get user').click();
  await expect(detail(page).getByText('Built-in')).toBeVisible();
  // Nothing hovered, and the creation's notice gone.
  await page.mouse.move(640, 600);
  await notice(page, 'Mock server ready.').getByRole('button', { name: 'Close' }).click();
  await page.screenshot({ path: resolve(screenshots, 'mockwell-light.png') });
  await page.evaluate(() => localStorage.setItem('theme-mode', 'dark'));
  await page.reload();
  await listed(page, 'Get user').click();
  await expect(detail(page).getByText('Built-in')).toBeVisible();
  await page.screenshot({ path: resolve(screenshots, 'mockwell-dark.png') });
  await page.evaluate(() => localStorage.setItem('theme-mode', 'light'));
  await page.reload();
  await listed(page, 'Get user').click();
  await switchLanguage(page);
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  await expect(detail(page).getByText('מובנה')).toBeVisible();
  await page.screenshot({ path: resolve(screenshots, 'mockwell-he.png') });
  await switchLanguage(page);
  await expect(page.locator('html')).toHaveAttribute('dir', 'ltr');
  await page.setViewportSize({ width: 600, height: 900 });
  await expect(detail(page).getByText('Built-in')).toBeVisible();
  await page.screenshot({ path: resolve(screenshots, 'mockwell-narrow.png') });
});
