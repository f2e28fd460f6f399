import { expect, test, type APIRequestContext, type Locator, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { applicationId, base, createAccount, signInThroughPage } from './accountSupport';
import { saveWorkspaceOverApi, wireRequest } from './explorerSupport';
import { chooseFromUserMenu, USER_MENU } from './headerSupport';

// The sidebar tree as a user meets it, in Chromium against the real server: the row menus,
// renames, deletes with their confirmations, drag and drop, and the layout kept across reloads,
// each checked against the workspace document the server holds after a save.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'explorer');

const folder = (id: string, name: string, requests: object[]) => ({
  id,
  name,
  auth: null,
  folders: [],
  requests,
});
const collection = (id: string, name: string, folders: object[], requests: object[] = []) => ({
  id,
  name,
  auth: null,
  variables: [],
  folders,
  requests,
});

const WORKSPACE = {
  name: 'Sidebar',
  collections: [
    collection(
      'c-shop',
      'Shop',
      [
        folder('f-orders', 'Orders', [
          wireRequest('r-list', 'List orders', 'GET', 'https://shop.test/orders'),
          wireRequest('r-create', 'Create order', 'POST', 'https://shop.test/orders'),
        ]),
        folder('f-users', 'Users', [
          wireRequest('r-user', 'Get user', 'GET'),
          wireRequest('r-drop-user', 'Remove user', 'DELETE'),
        ]),
      ],
      [wireRequest('r-health', 'Health', 'HEAD')],
    ),
    collection('c-billing', 'Billing', [
      folder('f-invoices', 'Invoices', [wireRequest('r-inv', 'List invoices')]),
    ]),
    collection('c-rec', 'rec_1700000000000', [
      folder('f-rec', 'rec_123', [wireRequest('r-rec', 'Recorded call', 'PUT')]),
    ]),
    collection('c-mock', 'Mock Requests', [], [wireRequest('r-mock', 'Mocked', 'PATCH')]),
  ],
  environments: [],
};

interface WireNode {
  name: string;
  folders?: WireNode[];
  requests?: { name: string }[];
}

/** The server's document as an outline: collection > folder > request names, in order. */
async function serverOutline(page: Page, request: APIRequestContext): Promise<string[]> {
  const token = await page.evaluate(() => localStorage.getItem('access_token'));
  const answer = await request.get(`${base()}/v7/get_user_set`, {
    headers: { 'Application-Id': applicationId, Authorization: `Bearer ${token}` },
  });
  expect(answer.ok()).toBe(true);
  const collections = ((await answer.json()).data.workspace.collections ?? []) as WireNode[];
  return collections.flatMap((c) => [
    c.name,
    ...(c.folders ?? []).flatMap((f) => [
      `${c.name} > ${f.name}`,
      ...(f.requests ?? []).map((r) => `${c.name} > ${f.name} > ${r.name}`),
    ]),
    ...(c.requests ?? []).map((r) => `${c.name} > ${r.name}`),
  ]);
}

const tree = (page: Page) => page.getByRole('tree');
const row = (page: Page, name: string) => tree(page).getByRole('treeitem', { name, exact: true });
const rowNames = (page: Page) =>
  tree(page)
    .getByRole('treeitem')
    .evaluateAll((rows) => rows.map((r) => r.getAttribute('aria-label')));

async function choose(page: Page, rowName: string, entry: string) {
  await row(page, rowName).getByRole('button', { name: 'More actions' }).click();
  await page.getByRole('menuitem', { name: entry, exact: true }).click();
}

async function save(page: Page) {
  await page.getByRole('banner').getByRole('button', { name: 'Save', exact: true }).click();
  await expect(page.getByRole('banner').getByRole('button', { name: 'Saved', exact: true })).toBeVisible();
}

/** Presses on one row, moves in small steps (a drag starts after 6 px) and lets go over another. */
async function drag(page: Page, from: Locator, to: Locator) {
  const start = (await from.boundingBox())!;
  const end = (await to.boundingBox())!;
  await page.mouse.move(start.x + start.width / 3, start.y + start.height / 2);
  await page.mouse.down();
  await page.mouse.move(start.x + start.width / 3, start.y + start.height / 2 + 8, { steps: 4 });
  await page.mouse.move(end.x + start.width / 3, end.y + end.height / 2, { steps: 12 });
  await page.mouse.up();
}

async function openSeeded(page: Page, request: APIRequestContext) {
  const me = await createAccount(request);
  await saveWorkspaceOverApi(request, me, WORKSPACE);
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto(`${base()}/login`);
  await signInThroughPage(page, me.email, me.password);
  await expect(row(page, 'GET List orders')).toBeVisible();
}

test('row menus: new folder and request, renames inline and by dialog, duplicate, deletes; the server document follows', async ({
  page,
  request,
}) => {
  await openSeeded(page, request);

  await choose(page, 'Shop', 'New Folder');
  await expect(row(page, 'New Folder')).toBeVisible();
  await choose(page, 'New Folder', 'Rename');
  const dialog = page.getByRole('dialog', { name: 'Rename' });
  await dialog.getByLabel('Collection Name').fill('   ');
  await dialog.getByRole('button', { name: 'Save' }).click();
  await expect(dialog.getByText('Invalid input')).toBeVisible();
  await dialog.getByLabel('Collection Name').fill('Payments');
  await dialog.getByLabel('Collection Name').press('Enter');
  await expect(dialog).toBeHidden();
  await expect(row(page, 'Payments')).toBeVisible();

  // A new request lands in the folder and opens.
  await choose(page, 'Payments', 'New Request');
  await expect(page).toHaveURL(/\/api-explorer\/request\/[0-9a-f-]{36}$/);
  const created = row(page, 'GET New Request');
  await expect(created).toHaveAttribute('aria-selected', 'true');

  // Inline: Escape keeps the name, Enter commits the trimmed text, a blank keeps the old name.
  await created.dblclick();
  await page.keyboard.type('Nothing');
  await page.keyboard.press('Escape');
  await expect(row(page, 'GET New Request')).toBeVisible();
  await row(page, 'GET New Request').dblclick();
  await page.keyboard.type('  Charge card  ');
  await page.keyboard.press('Enter');
  await expect(row(page, 'GET Charge card')).toBeVisible();
  await choose(page, 'GET Charge card', 'Rename');
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
  await page.getByRole('textbox', { name: 'Request Name' }).blur();
  await expect(row(page, 'GET Charge card')).toBeVisible();

  await choose(page, 'HEAD Health', 'Duplicate');
  await expect(row(page, 'HEAD Health (copy)')).toBeVisible();

  const confirmation = page.getByRole('dialog');
  await choose(page, 'HEAD Health (copy)', 'Delete Request');
  await expect(confirmation.getByRole('heading')).toHaveText('Delete Request');
  await expect(confirmation.getByText('Delete "Health (copy)"? This cannot be undone.')).toBeVisible();
  await confirmation.getByRole('button', { name: 'Delete' }).click();
  await expect(row(page, 'HEAD Health (copy)')).toBeHidden();

  await choose(page, 'Users', 'Delete Folder');
  await expect(confirmation.getByRole('heading')).toHaveText('Delete Folder');
  await expect(
    confirmation.getByText('Delete "Users" and all of its requests? This cannot be undone.'),
  ).toBeVisible();
  // Cancel leaves it; confirming deletes it.
  await confirmation.getByRole('button', { name: 'Cancel' }).click();
  await expect(row(page, 'GET Get user')).toBeVisible();
  await choose(page, 'Users', 'Delete Folder');
  await confirmation.getByRole('button', { name: 'Delete' }).click();
  await expect(row(page, 'GET Get user')).toBeHidden();

  await choose(page, 'Billing', 'Rename');
  await page.getByRole('dialog', { name: 'Rename' }).getByLabel('Collection Name').fill('Invoicing');
  await page.getByRole('dialog', { name: 'Rename' }).getByRole('button', { name: 'Save' }).click();
  await expect(row(page, 'Invoicing')).toBeVisible();

  await choose(page, 'Mock Requests', 'Delete Collection');
  await expect(confirmation.getByRole('heading')).toHaveText('Delete Collection');
  await expect(
    confirmation.getByText('Delete "Mock Requests" and everything inside it? This cannot be undone.'),
  ).toBeVisible();
  await confirmation.getByRole('button', { name: 'Delete' }).click();
  await expect(row(page, 'Mock Requests')).toBeHidden();

  await save(page);
  expect(await serverOutline(page, request)).toEqual([
    'Shop',
    'Shop > Orders',
    'Shop > Orders > List orders',
    'Shop > Orders > Create order',
    'Shop > Payments',
    'Shop > Payments > Charge card',
    'Shop > Health',
    'Invoicing',
    'Invoicing > Invoices',
    'Invoicing > Invoices > List invoices',
    'rec_1700000000000',
    'rec_1700000000000 > rec_123',
    'rec_1700000000000 > rec_123 > Recorded call',
  ]);
});

test('drag and drop moves and reorders, and the result survives a save and a reload', async ({
  page,
  request,
}) => {
  await openSeeded(page, request);

  // A short press-and-move opens the request and starts no drag.
  const list = row(page, 'GET List orders');
  const box = (await list.boundingBox())!;
  await page.mouse.move(box.x + 60, box.y + 18);
  await page.mouse.down();
  await page.mouse.move(box.x + 63, box.y + 20);
  await page.mouse.up();
  await expect(page).toHaveURL(/\/api-explorer\/request\/r-list$/);

  await drag(page, row(page, 'GET List orders'), row(page, 'Invoices'));
  await expect.poll(() => rowNames(page)).toContain('GET List orders');
  // Each drag starts from where the rows stand once the previous drop has been drawn.
  const placed = (above: string, below: string) =>
    expect
      .poll(async () => {
        const names = await rowNames(page);
        return names.includes(above) && names.indexOf(above) < names.indexOf(below);
      })
      .toBe(true);
  await drag(page, row(page, 'POST Create order'), row(page, 'DELETE Remove user'));
  await placed('POST Create order', 'DELETE Remove user');
  await drag(page, row(page, 'Users'), row(page, 'Billing'));
  await placed('Billing', 'Users');
  await drag(page, row(page, 'Billing'), row(page, 'Shop'));
  const expected = [
    'Billing',
    'Invoices',
    'GET List invoices',
    'GET List orders',
    'Users',
    'GET Get user',
    'POST Create order',
    'DELETE Remove user',
    'Shop',
    'Orders',
    'HEAD Health',
  ];
  await expect.poll(async () => (await rowNames(page)).slice(0, expected.length)).toEqual(expected);

  await save(page);
  expect((await serverOutline(page, request)).slice(0, 11)).toEqual([
    'Billing',
    'Billing > Invoices',
    'Billing > Invoices > List invoices',
    'Billing > Invoices > List orders',
    'Billing > Users',
    'Billing > Users > Get user',
    'Billing > Users > Create order',
    'Billing > Users > Remove user',
    'Shop',
    'Shop > Orders',
    'Shop > Health',
  ]);
  await page.reload();
  await expect.poll(async () => (await rowNames(page)).slice(0, expected.length)).toEqual(expected);
});

test('collapsed nodes and the width persist across a reload; recording looks; light, dark and Hebrew', async ({
  page,
  request,
}) => {
  await openSeeded(page, request);
  await expect(row(page, 'rec_123')).toBeVisible();
  const recording = tree(page).getByRole('treeitem', { name: /^Recording · / });
  await expect(recording).toHaveCount(1);
  await page.screenshot({ path: resolve(screenshots, 'tree-light.png') });

  await row(page, 'Orders').click();
  await expect(row(page, 'GET List orders')).toBeHidden();
  await row(page, 'Billing').press('Enter');
  await expect(row(page, 'Invoices')).toBeHidden();
  await expect(row(page, 'Billing')).toHaveAttribute('aria-expanded', 'false');
  expect(JSON.parse((await page.evaluate(() => localStorage.getItem('corvane.sidebar.collapsed')))!)).toEqual(
    {
      'folder:f-orders': true,
      'collection:c-billing': true,
    },
  );

  const sidebar = page.getByTestId('explorer-sidebar');
  const handle = page.getByTestId('sidebar-resize-handle');
  const grip = (await handle.boundingBox())!;
  await page.mouse.move(grip.x + 3, grip.y + 200);
  await page.mouse.down();
  await page.mouse.move(grip.x + 80, grip.y + 200, { steps: 5 });
  await page.mouse.move(grip.x + 900, grip.y + 200, { steps: 5 });
  await page.mouse.up();
  expect((await sidebar.boundingBox())!.width).toBeCloseTo(560, 0);
  await page.mouse.move(grip.x + 280, grip.y + 200);
  await page.mouse.down();
  await page.mouse.move(grip.x + 100, grip.y + 200, { steps: 5 });
  await page.mouse.up();
  expect(await page.evaluate(() => localStorage.getItem('api-explorer-sidebar-width'))).toBe('380');

  await page.reload();
  await expect(row(page, 'Orders')).toHaveAttribute('aria-expanded', 'false');
  await expect(row(page, 'Billing')).toHaveAttribute('aria-expanded', 'false');
  await expect(row(page, 'Users')).toHaveAttribute('aria-expanded', 'true');
  expect((await sidebar.boundingBox())!.width).toBeCloseTo(380, 0);

  // Expanding again removes the key.
  await row(page, 'Billing').click();
  await expect(row(page, 'Invoices')).toBeVisible();
  expect(JSON.parse((await page.evaluate(() => localStorage.getItem('corvane.sidebar.collapsed')))!)).toEqual(
    {
      'folder:f-orders': true,
    },
  );
  await row(page, 'Orders').click();
  await row(page, 'GET Get user').click();

  await page.evaluate(() => localStorage.setItem('theme-mode', 'dark'));
  await page.reload();
  await expect(row(page, 'GET Get user')).toHaveAttribute('aria-selected', 'true');
  await page.screenshot({ path: resolve(screenshots, 'tree-dark.png') });

  await page.evaluate(() => localStorage.setItem('theme-mode', 'light'));
  await page.reload();
  await expect(row(page, 'GET Get user')).toHaveAttribute('aria-selected', 'true');
  await chooseFromUserMenu(page, USER_MENU.switchLanguage);
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  await expect(tree(page).getByRole('treeitem', { name: /^הקלטה · / })).toHaveCount(1);
  await page.screenshot({ path: resolve(screenshots, 'tree-hebrew.png') });
});
