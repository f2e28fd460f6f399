import { expect, test, type Page, type Route } from '@playwright/test';
import { resolve } from 'node:path';
import { repoRoot } from '../harness/paths';
import { base } from './accountSupport';
import {
  expectOpenRequest,
  localRecords,
  saveWorkspaceDocument,
  signedInExplorer,
  wireRequest,
} from './explorerSupport';
import { chooseFromUserMenu, USER_MENU } from './headerSupport';

// The explorer's toolbar, its create dialogs, the Postman import and the narrow browser, in
// Chromium against the real server.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'explorer');
const postmanFixture = resolve(
  repoRoot,
  'e2e',
  'fixtures',
  'postman',
  'paypal-partner-apis.postman_collection.json',
);
const REQUEST_ROUTE = /\/api-explorer\/request\/[0-9a-f-]{36}$/;

const header = (page: Page) => page.getByRole('banner');
const toolbarButton = (page: Page, name: string) => header(page).getByRole('button', { name, exact: true });

interface StoredRequest {
  id: string;
  name: string;
  collectionId: string | null;
  folderId: string | null;
  order: number;
}

test('the toolbar and the create dialog make collections, folders and requests', async ({
  page,
  request,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  await expect(page.getByText('Select a request from the sidebar')).toBeVisible();

  // New Request with no collection at all: an uncollected request, opened on its route.
  await toolbarButton(page, 'New Request').click();
  await expect(page).toHaveURL(REQUEST_ROUTE);
  await expectOpenRequest(page, 'GET', 'New Request');
  const [loose] = await localRecords<StoredRequest>(page, 'requests');
  expect(loose).toMatchObject({ name: 'New Request', collectionId: null, folderId: null, order: 0 });
  expect(page.url()).toBe(`${base()}/api-explorer/request/${loose.id}`);

  // New Collection: the name dialog refuses blanks and saves the trimmed name.
  await toolbarButton(page, 'New Collection').click();
  const nameDialog = page.getByRole('dialog', { name: 'New Collection' });
  await nameDialog.getByLabel('Collection Name').fill('   ');
  await nameDialog.getByRole('button', { name: 'Save' }).click();
  await expect(nameDialog.getByText('Invalid input')).toBeVisible();
  await expect(nameDialog.getByLabel('Collection Name')).toHaveAttribute('aria-invalid', 'true');
  await nameDialog.getByLabel('Collection Name').fill('  Shop  ');
  await nameDialog.getByLabel('Collection Name').press('Enter');
  await expect(nameDialog).toBeHidden();
  await expect
    .poll(async () => (await localRecords(page, 'collections')).map((c) => [c.name, c.order]))
    .toEqual([['Shop', 0]]);
  const [shop] = await localRecords<{ id: string }>(page, 'collections');

  // New Folder: the create dialog on its folder tab; a name and a collection are both required.
  await toolbarButton(page, 'New Folder').click();
  const create = page.getByRole('dialog', { name: 'Create New' });
  await expect(create.getByRole('tab', { name: 'New Folder' })).toHaveAttribute('aria-selected', 'true');
  await create.getByRole('button', { name: 'Create' }).click();
  await expect(create.getByLabel(/^Folder Name/)).toHaveAttribute('aria-invalid', 'true');
  await expect(create.getByText('Invalid input')).toHaveCount(2);
  await create.getByLabel(/^Folder Name/).fill(' Orders ');
  await create.getByRole('button', { name: 'Create' }).click();
  await expect(create.getByText('Invalid input')).toHaveCount(1);
  await create.getByRole('combobox', { name: /^Collection/ }).click();
  await page.getByRole('option', { name: 'Shop' }).click();
  await create.getByRole('button', { name: 'Create' }).click();
  await expect(create).toBeHidden();
  await expect
    .poll(async () => (await localRecords(page, 'folders')).map((f) => [f.name, f.collectionId, f.order]))
    .toEqual([['Orders', shop.id, 0]]);
  const [orders] = await localRecords<{ id: string }>(page, 'folders');

  // The create dialog's request tab: blank names refused, then a request in the folder, opened.
  await toolbarButton(page, 'New Folder').click();
  await create.getByRole('tab', { name: 'New Request' }).click();
  await expect(create.getByRole('combobox', { name: 'Folder (optional)' })).toHaveCount(0);
  await create.getByLabel(/^Request Name/).fill('  \t ');
  await create.getByRole('button', { name: 'Create' }).click();
  await expect(create.getByText('Invalid input')).toBeVisible();
  await create.getByLabel(/^Request Name/).fill(' Ping ');
  await create.getByRole('combobox', { name: 'Collection (optional)' }).click();
  await expect(page.getByRole('option').first()).toHaveText('No Collection');
  await page.getByRole('option', { name: 'Shop' }).click();
  await create.getByRole('combobox', { name: 'Folder (optional)' }).click();
  await expect(page.getByRole('option').first()).toHaveText('No Folder');
  await page.getByRole('option', { name: 'Orders' }).click();
  await create.getByRole('button', { name: 'Create' }).click();
  await expect(create).toBeHidden();
  await expectOpenRequest(page, 'GET', 'Ping');
  const ping = (await localRecords<StoredRequest>(page, 'requests')).find((r) => r.name === 'Ping')!;
  expect(ping).toMatchObject({ collectionId: shop.id, folderId: orders.id, order: 0 });
  await expect(page).toHaveURL(`${base()}/api-explorer/request/${ping.id}`);

  // Cancel and the corner close button leave without creating anything.
  await toolbarButton(page, 'New Folder').click();
  await create.getByLabel(/^Folder Name/).fill('Never');
  await create.getByRole('button', { name: 'Cancel' }).click();
  await expect(create).toBeHidden();
  await toolbarButton(page, 'New Folder').click();
  await expect(create.getByLabel(/^Folder Name/)).toHaveValue('');
  await create.getByRole('button', { name: 'Close' }).click();
  await expect(create).toBeHidden();
  expect(await localRecords(page, 'folders')).toHaveLength(1);

  // With collections but none active, the toolbar's request goes to the first collection.
  await toolbarButton(page, 'New Request').click();
  await expect
    .poll(async () =>
      (await localRecords<StoredRequest>(page, 'requests')).filter((r) => r.name === 'New Request'),
    )
    .toHaveLength(2);
  const placed = (await localRecords<StoredRequest>(page, 'requests')).find(
    (r) => r.name === 'New Request' && r.id !== loose.id,
  )!;
  expect(placed).toMatchObject({ collectionId: shop.id, folderId: null, order: 0 });
  await expect(page).toHaveURL(`${base()}/api-explorer/request/${placed.id}`);

  // The route opens the request it names; an unknown id goes back to the explorer.
  await page.goto(`${base()}/api-explorer/request/${ping.id}`);
  await expectOpenRequest(page, 'GET', 'Ping');
  await page.goto(`${base()}/api-explorer/request/no-such-request`);
  await expect(page).toHaveURL(`${base()}/api-explorer`);

  // The Settings menu offers the global dialogs; the toolbar is reachable by keyboard.
  await toolbarButton(page, 'Settings').click();
  await expect(page.getByRole('menuitem')).toHaveText(['Global Headers', 'Global Timeout']);
  await page.keyboard.press('Escape');
  await toolbarButton(page, 'New Collection').focus();
  await page.keyboard.press('Tab');
  await expect(toolbarButton(page, 'New Folder')).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(create).toBeVisible();
  await expect(create.getByLabel(/^Folder Name/)).toBeFocused();
  await page.screenshot({ path: resolve(screenshots, 'toolbar-create-en.png') });
});

test('a Postman collection imports into the open page, twice in a row', async ({ page, request }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  await page.evaluate(() => ((window as unknown as { sameDocument: boolean }).sameDocument = true));
  const uploads: string[] = [];
  page.on('request', (sent) => {
    if (sent.url().endsWith('/v7/import_postman_file')) uploads.push(sent.method());
  });

  // Held at the route until the busy state has been seen.
  let release = () => undefined as void;
  const held = new Promise<void>((done) => (release = done));
  await page.route('**/v7/import_postman_file', async (route) => {
    await held;
    await route.continue();
  });
  const button = header(page).getByRole('button', { name: /Import Postman|Loading/ });
  await expect(button).toHaveText('Import Postman');
  await page.getByTestId('import-postman-file').setInputFiles(postmanFixture);
  await expect(button).toHaveText('Loading…');
  await expect(button).toBeDisabled();
  release();
  await expect(page.getByRole('alert')).toHaveText('Postman collection imported.');
  await expect(button).toBeEnabled();
  await expect(button).toHaveText('Import Postman');
  expect((await localRecords(page, 'collections')).map((c) => c.name)).toEqual(['PayPal Partner APIs']);
  expect(await localRecords(page, 'requests')).toHaveLength(45);

  // The same file again is a second import.
  await page.getByTestId('import-postman-file').setInputFiles(postmanFixture);
  await expect.poll(async () => (await localRecords(page, 'collections')).length).toBe(2);
  expect(uploads).toEqual(['POST', 'POST']);

  // Shown by the narrow browser, still in the same document.
  await page.setViewportSize({ width: 600, height: 800 });
  await expect(page.getByRole('button', { name: 'PayPal Partner APIs' })).toHaveCount(2);
  expect(await page.evaluate(() => (window as unknown as { sameDocument?: boolean }).sameDocument)).toBe(
    true,
  );
});

test('each failed import shows its message', async ({ page, request }) => {
  test.setTimeout(120_000);
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  const logged: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error') logged.push(message.text());
  });
  const file = {
    name: 'tiny.postman_collection.json',
    mimeType: 'application/json',
    buffer: Buffer.from('{}'),
  };
  const alert = page.getByRole('alert');
  const longText = 'x'.repeat(1000);
  const cases: [string, (route: Route) => Promise<void>, string][] = [
    [
      '413',
      (r) => r.fulfill({ status: 413, json: { msg: 'ignored' } }),
      'Import failed — the collection file is too large.',
    ],
    [
      '500 with msg',
      (r) => r.fulfill({ status: 500, json: { code: 1, msg: 'bad file' } }),
      'Import failed (500): bad file',
    ],
    ['500 without a message', (r) => r.fulfill({ status: 500, json: { code: 1 } }), 'Import failed (500)'],
    [
      'a body that is not JSON',
      (r) => r.fulfill({ status: 502, contentType: 'text/plain', body: 'upstream\n   timed  out\n' }),
      'Import failed (502): upstream timed out',
    ],
    [
      'a long body',
      (r) => r.fulfill({ status: 500, contentType: 'text/plain', body: longText }),
      `Import failed (500): ${'x'.repeat(199)}…`,
    ],
    [
      'no answer',
      (r) => r.abort('failed'),
      "Import failed — couldn't reach the server (network, CORS, proxy, or timeout).",
    ],
  ];
  for (const [name, answer, message] of cases) {
    await test.step(name, async () => {
      await page.route('**/v7/import_postman_file', answer);
      await page.getByTestId('import-postman-file').setInputFiles(file);
      await expect(alert).toHaveText(message);
      await page.unroute('**/v7/import_postman_file');
    });
  }
  expect(logged.filter((text) => text.startsWith('[Import Postman] upload failed:'))).toHaveLength(
    cases.length,
  );
  expect(await localRecords(page, 'collections')).toEqual([]);

  // A 401 forgets the token and reloads the program at the sign-in address: the message shows only
  // until then, so the page reports every alert it draws as it draws it.
  const alerts: string[] = [];
  await page.exposeBinding('reportAlert', (_source, text: string) => void alerts.push(text));
  await page.evaluate(() => {
    const report = (window as unknown as { reportAlert(text: string): void }).reportAlert;
    new MutationObserver(() => {
      for (const shown of document.querySelectorAll('[role="alert"]')) report(shown.textContent ?? '');
    }).observe(document.body, { childList: true, subtree: true, characterData: true });
  });
  // The reload is held until the message has been drawn; only the page's own reports are read meanwhile.
  let releaseReload = () => undefined as void;
  const reloadHeld = new Promise<void>((done) => (releaseReload = done));
  await page.route(
    (url) => url.pathname === '/',
    async (route) => {
      await reloadHeld;
      await route.continue();
    },
  );
  await page.route('**/v7/import_postman_file', (r) => r.fulfill({ status: 401, json: { msg: 'expired' } }));
  await page.getByTestId('import-postman-file').setInputFiles(file);
  await expect.poll(() => alerts).toContain('Import failed — your session expired. Sign in again and retry.');
  releaseReload();
  // The login cookie token signs the user in again after the reload.
  await expect(page).toHaveURL(`${base()}/api-explorer`);
  await expect(page.getByTestId('workspace-screen')).toBeVisible();
});

test('the narrow browser drills down and lists every request', async ({ page, request }) => {
  await page.emulateMedia({ colorScheme: 'light' });
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  await saveWorkspaceDocument(page, request, {
    collections: [
      {
        id: 'c-shop',
        name: 'Shop',
        auth: null,
        variables: [],
        folders: [
          {
            id: 'f-orders',
            name: 'Orders',
            auth: null,
            folders: [],
            requests: [
              wireRequest('r-list', 'List orders', 'GET', 'https://shop.test/orders'),
              wireRequest('r-create', 'Create order', 'POST', 'https://shop.test/orders'),
            ],
          },
        ],
        requests: [wireRequest('r-ping', 'ping', 'HEAD', 'https://shop.test/')],
      },
      {
        id: 'c-admin',
        name: 'Admin',
        auth: null,
        variables: [],
        folders: [],
        requests: [wireRequest('r-probe', 'Échelle probe', 'OPTIONS', 'https://admin.test/')],
      },
    ],
    environments: [],
  });
  await page.reload();
  // An uncollected request, made with the create dialog in the wide layout.
  await toolbarButton(page, 'New Folder').click();
  const create = page.getByRole('dialog', { name: 'Create New' });
  await create.getByRole('tab', { name: 'New Request' }).click();
  await create.getByLabel(/^Request Name/).fill('zeta loose');
  await create.getByRole('button', { name: 'Create' }).click();
  await expectOpenRequest(page, 'GET', 'zeta loose');

  await page.setViewportSize({ width: 600, height: 800 });
  await expect(header(page).getByRole('button', { name: 'New Collection' })).toHaveCount(0);
  const nav = page.getByRole('button', { name: 'Collections', exact: true });
  // A request is open, so the narrow page starts on it.
  await expectOpenRequest(page, 'GET', 'zeta loose');
  await nav.click();
  const view = page.getByTestId('narrow-view');
  await expect(view.getByRole('heading', { name: 'Collections' })).toBeVisible();
  await expect(view.getByRole('button', { name: 'Shop' })).toBeVisible();
  await expect(view.getByRole('button', { name: 'Admin' })).toBeVisible();
  await expect(view.getByText('No Collection', { exact: true })).toBeVisible();
  const looseRow = view.getByRole('button', { name: /zeta loose/ });
  await expect(looseRow).toHaveClass(/Mui-selected/);
  expect((await looseRow.boundingBox())!.height).toBeGreaterThanOrEqual(52);

  await view.getByRole('button', { name: 'Shop' }).click();
  await expect(view.getByRole('heading', { name: 'Shop' })).toBeVisible();
  await expect(view.getByRole('button', { name: 'Orders' })).toBeVisible();
  const pingRow = view.getByRole('button', { name: /ping/ });
  await expect(pingRow.getByText('HEAD')).toHaveCSS('color', 'rgb(144, 18, 254)');
  await view.getByRole('button', { name: 'Orders' }).click();
  await expect(view.getByRole('heading', { name: 'Orders' })).toBeVisible();
  await expect(view.getByRole('button').filter({ hasText: /orders?$/ })).toHaveText([
    /List orders/,
    /Create order/,
  ]);
  await view.getByRole('button', { name: /List orders/ }).click();
  await expect(page).toHaveURL(`${base()}/api-explorer/request/r-list`);
  await expectOpenRequest(page, 'GET', 'List orders');

  // The browser keeps its place; back climbs to the collections.
  await nav.click();
  await expect(view.getByRole('heading', { name: 'Orders' })).toBeVisible();
  await view.getByRole('button', { name: 'Back' }).click();
  await expect(view.getByRole('heading', { name: 'Shop' })).toBeVisible();
  await view.getByRole('button', { name: 'Back' }).click();
  await expect(view.getByRole('heading', { name: 'Collections' })).toBeVisible();
  await view.getByRole('button', { name: 'New Collection' }).click();
  await expect(
    page.getByRole('dialog', { name: 'Create New' }).getByRole('tab', { name: 'New Collection' }),
  ).toHaveAttribute('aria-selected', 'true');
  await page.keyboard.press('Escape');

  await page.getByRole('button', { name: 'All Requests', exact: true }).click();
  await expect(view.getByRole('heading', { name: 'All Requests' })).toBeVisible();
  const rows = view.getByRole('button');
  await expect(rows).toHaveText([
    'POSTCreate orderShop › Orders',
    'OPTIONSÉchelle probeAdmin',
    'GETList ordersShop › Orders',
    'HEADpingShop',
    'GETzeta loose',
  ]);
  await expect(rows.nth(1).getByText('OPTIONS')).toHaveCSS('color', 'rgb(13, 90, 167)');
  await expect(rows.nth(2)).toHaveClass(/Mui-selected/);
  await page.screenshot({ path: resolve(screenshots, 'narrow-light.png') });

  await chooseFromUserMenu(page, USER_MENU.theme);
  await expect.poll(() => page.evaluate(() => localStorage.getItem('theme-mode'))).toBe('dark');
  await nav.click();
  await view.getByRole('button', { name: 'Shop' }).click();
  await page.screenshot({ path: resolve(screenshots, 'narrow-dark.png') });

  // Hebrew: right to left, the back arrow mirrored.
  await chooseFromUserMenu(page, USER_MENU.switchLanguage);
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  const back = view.getByRole('button', { name: 'חזרה' });
  await expect(back.locator('svg')).toHaveCSS('transform', 'matrix(-1, 0, 0, 1, 0, 0)');
  const backBox = (await back.boundingBox())!;
  expect(backBox.x).toBeGreaterThan(300);
  await page.screenshot({ path: resolve(screenshots, 'narrow-dark-he.png') });

  // The toolbar and the create dialog, wide, in Hebrew.
  await chooseFromUserMenu(page, USER_MENU.theme);
  await page.setViewportSize({ width: 1280, height: 800 });
  const newFolder = toolbarButton(page, 'תיקייה חדשה');
  const newCollection = toolbarButton(page, 'אוסף חדש');
  expect((await newCollection.boundingBox())!.x).toBeGreaterThan((await newFolder.boundingBox())!.x);
  await newFolder.click();
  const createHe = page.getByRole('dialog', { name: 'יצירת פריט חדש' });
  await createHe.getByRole('button', { name: 'צור' }).click();
  await expect(createHe.getByText('קלט לא תקין')).toHaveCount(2);
  await page.screenshot({ path: resolve(screenshots, 'toolbar-create-he.png') });
});
