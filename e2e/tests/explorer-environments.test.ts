import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import { mkdirSync } from 'node:fs';
import { createServer, type IncomingHttpHeaders, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { resolve } from 'node:path';
import { applicationId, base } from './accountSupport';
import { saveWorkspaceDocument, signedInExplorer, wireRequest } from './explorerSupport';

// Environments and the global settings as a user meets them, in Chromium against the real server:
// the selector in the header, the Manage Environments dialog, and the global variables, headers
// and time-out, the last two applied to a send to a loopback peer.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'environments');
mkdirSync(screenshots, { recursive: true });

/** The headers of every GET that reached /echo; /slow never answers. */
const echoed: IncomingHttpHeaders[] = [];
let peer: Server;
let peerUrl = '';

test.beforeAll(async () => {
  peer = createServer((request, response) => {
    const cors = {
      'access-control-allow-origin': '*',
      'access-control-allow-headers': '*',
      'access-control-allow-methods': '*',
    };
    if (request.method === 'OPTIONS') return void response.writeHead(204, cors).end();
    if (request.url === '/slow') return;
    echoed.push(request.headers);
    response
      .writeHead(200, { ...cors, 'content-type': 'application/json' })
      .end(JSON.stringify({ headers: request.headers }));
  });
  await new Promise<void>((ready) => peer.listen(0, '127.0.0.1', ready));
  peerUrl = `http://127.0.0.1:${(peer.address() as AddressInfo).port}`;
});

test.afterAll(async () => {
  peer.closeAllConnections();
  await new Promise((done) => peer.close(done));
});

const workspace = () => ({
  name: 'Environments',
  collections: [
    {
      id: 'col-peer',
      name: 'Peer',
      auth: null,
      variables: [],
      folders: [],
      requests: [
        { ...wireRequest('req-echo', 'Echo', 'GET', `${peerUrl}/echo`), order: 0 },
        { ...wireRequest('req-slow', 'Slow', 'GET', `${peerUrl}/slow`), order: 1 },
      ],
    },
  ],
  environments: [
    {
      id: 'env-staging',
      name: 'Staging',
      variables: [{ key: 'base', value: 'https://staging.test', enabled: true }],
    },
  ],
  active_environment_id: null,
});

async function openExplorer(page: Page, request: APIRequestContext) {
  await page.setViewportSize({ width: 1440, height: 860 });
  await signedInExplorer(page, request);
  await saveWorkspaceDocument(page, request, workspace());
  await page.reload();
  await expect(selector(page)).toBeVisible({ timeout: 30_000 });
}

// Names in English and Hebrew, for the screens shot in both.
// The selector is read while a dialog hides the rest of the page from assistive technology, too.
const selector = (page: Page) =>
  page.getByRole('combobox', { name: /^(Environment|סביבה)$/, includeHidden: true });
const manageDialog = (page: Page) =>
  page.getByRole('dialog', { name: /^(Manage Environments|ניהול סביבות)$/ });
const environmentList = (page: Page) => manageDialog(page).getByRole('list');
const nameField = (page: Page) => manageDialog(page).getByRole('textbox', { name: 'Environment Name' });

/** Shoots once the menu or the dialog has faded in and nothing else is fading out. */
async function shoot(page: Page, name: string, shown: 'menu' | 'dialog') {
  if (shown === 'menu') await expect(page.locator('.MuiMenu-paper')).toHaveCSS('opacity', '1');
  else {
    await expect(page.locator('.MuiMenu-root')).toHaveCount(0);
    await expect(page.locator('.MuiDialog-container')).toHaveCSS('opacity', '1');
  }
  await page.screenshot({ path: resolve(screenshots, `${name}.png`) });
}

async function chooseEnvironment(page: Page, name: string | RegExp) {
  await selector(page).click();
  await page
    .getByRole('listbox')
    .getByRole('option', { name, exact: typeof name === 'string' })
    .click();
  await expect(page.getByRole('listbox')).toBeHidden();
}

async function openFromSettings(page: Page, entry: RegExp) {
  await page.getByRole('button', { name: /^(Settings|הגדרות)$/ }).click();
  await page.getByRole('menuitem', { name: entry }).click();
}

async function openGlobalVariables(page: Page) {
  await page.getByTestId('user-menu').click();
  await page.getByRole('menuitem', { name: /^(Global Variables|משתנים גלובליים)/ }).click();
}

async function serverEnvironments(page: Page, request: APIRequestContext) {
  const token = await page.evaluate(() => localStorage.getItem('access_token'));
  const answer = await request.get(`${base()}/v7/get_user_set`, {
    headers: { 'Application-Id': applicationId, Authorization: `Bearer ${token}` },
  });
  expect(answer.ok()).toBe(true);
  return (await answer.json()).data.workspace.environments as {
    name: string;
    variables: { key: string; value: string; enabled: boolean }[];
  }[];
}

test('environments created, edited, chosen and kept over a reload; the selector after deleting the active one', async ({
  page,
  request,
}) => {
  await openExplorer(page, request);
  await expect(selector(page)).toHaveText('No Environment');

  // Manage Environments opens the dialog and chooses nothing.
  await selector(page).click();
  await expect(page.getByRole('option')).toHaveText(['No Environment', 'Staging', 'Manage Environments']);
  await page.getByRole('option', { name: 'Manage Environments' }).click();
  await expect(manageDialog(page)).toBeVisible();
  await expect(selector(page)).toHaveText('No Environment');
  await expect(nameField(page)).toHaveValue('Staging');

  // A new environment, renamed and given a variable, saved with the dialog left open.
  await manageDialog(page).getByRole('button', { name: 'New Environment' }).click();
  await expect(nameField(page)).toHaveValue('New Environment');
  await nameField(page).fill('Production');
  await manageDialog(page).getByRole('button', { name: 'Add Row' }).click();
  const key = manageDialog(page).getByRole('textbox', { name: 'Variable 1' });
  await expect(key).toHaveAttribute('spellcheck', 'false');
  await expect(key).toHaveAttribute('autocapitalize', 'off');
  await key.fill('base');
  await manageDialog(page).getByRole('textbox', { name: 'Value 1' }).fill('https://prod.test');
  const save = manageDialog(page).getByRole('button', { name: 'Save' });
  await save.click();
  await expect(save).toBeDisabled();
  await expect(environmentList(page).getByRole('button')).toHaveText(['Staging', 'Production']);

  // An edit of Staging is saved by choosing another environment in the list.
  await environmentList(page).getByRole('button', { name: 'Staging' }).click();
  await manageDialog(page).getByRole('textbox', { name: 'Value 1' }).fill('https://staging-2.test');
  await environmentList(page).getByRole('button', { name: 'Production' }).click();
  await expect(nameField(page)).toHaveValue('Production');
  await manageDialog(page).getByRole('button', { name: 'Close' }).click();
  await expect(manageDialog(page)).toBeHidden();

  await chooseEnvironment(page, 'Production');
  await expect(selector(page)).toHaveText('Production');

  // The choice and the environments outlive a reload, and Ctrl+S takes them to the server.
  await page.reload();
  await expect(selector(page)).toHaveText('Production', { timeout: 30_000 });
  await page.keyboard.press('Control+s');
  await expect
    .poll(async () =>
      (await serverEnvironments(page, request))
        .map((one) => [one.name, one.variables])
        .sort(([a], [b]) => String(a).localeCompare(String(b))),
    )
    .toEqual([
      ['Production', [{ key: 'base', value: 'https://prod.test', enabled: true }]],
      ['Staging', [{ key: 'base', value: 'https://staging-2.test', enabled: true }]],
    ]);

  // Deleting the active environment leaves the choice in place, and the selector says none.
  await chooseEnvironment(page, 'Manage Environments');
  await environmentList(page).getByRole('button', { name: 'Production' }).click();
  await manageDialog(page).getByRole('button', { name: 'Delete Environment' }).click();
  const ask = page.getByRole('dialog', { name: 'Delete Environment' });
  await expect(ask.getByText('Delete "Production"? This cannot be undone.')).toBeVisible();
  await ask.getByRole('button', { name: 'Delete' }).click();
  await expect(nameField(page)).toHaveValue('Staging');
  await expect(selector(page)).toHaveText('No Environment');

  // Deleting the last one leaves nothing to edit.
  await manageDialog(page).getByRole('button', { name: 'Delete Environment' }).click();
  await page
    .getByRole('dialog', { name: 'Delete Environment' })
    .getByRole('button', { name: 'Delete' })
    .click();
  await expect(manageDialog(page).getByText('Select or create an environment')).toBeVisible();
  await manageDialog(page).getByRole('button', { name: 'Close' }).click();
  await selector(page).click();
  await expect(page.getByRole('option')).toHaveText(['No Environment', 'Manage Environments']);
});

test('global headers and the global time-out reach a send; the global variables are kept', async ({
  page,
  request,
}) => {
  await openExplorer(page, request);

  await openFromSettings(page, /^Global Headers$/);
  const headers = page.getByRole('dialog', { name: 'Global Headers' });
  await expect(headers.getByText('These headers are merged into every request you send.')).toBeVisible();
  await headers.getByRole('button', { name: 'Add Row' }).click();
  await headers.getByRole('textbox', { name: 'Header 1' }).click();
  await page.keyboard.type('X-Global');
  await headers.getByRole('textbox', { name: 'Value 1' }).click();
  await page.keyboard.type('from-settings');
  await headers.getByRole('button', { name: 'Save' }).click();
  await expect(headers).toBeHidden();

  await page.getByTestId('tree-request-req-echo').click();
  await page.getByTestId('send-request').click();
  await expect.poll(() => echoed.length).toBe(1);
  expect(echoed[0]['x-global']).toBe('from-settings');

  // The time-out: an impossible entry stores the default, one second cuts the slow peer off.
  await openFromSettings(page, /^Global Timeout$/);
  const timeout = page.getByRole('dialog', { name: 'Global Timeout' });
  const field = timeout.getByRole('spinbutton', { name: 'Timeout' });
  await expect(field).toBeFocused();
  await expect(field).toHaveValue('4800');
  await field.fill('-3');
  await timeout.getByRole('button', { name: 'Save' }).click();
  expect(await page.evaluate(() => localStorage.getItem('api-explorer-global-timeout'))).toBe('4800');
  await openFromSettings(page, /^Global Timeout$/);
  await field.fill('1');
  await field.press('Enter');
  await expect(timeout).toBeHidden();

  await page.getByTestId('tree-request-req-slow').click();
  await page.getByTestId('send-request').click();
  await expect(page.getByText('Request timed out after 1s')).toBeVisible();

  // Saved empty, the time-out is switched off, and the request's own field says so.
  await openFromSettings(page, /^Global Timeout$/);
  await expect(field).toHaveValue('1');
  await field.fill('');
  await timeout.getByRole('button', { name: 'Save' }).click();
  await expect(timeout).toBeHidden();
  expect(await page.evaluate(() => localStorage.getItem('api-explorer-global-timeout'))).toBe('none');
  await page.getByRole('button', { name: 'Request settings' }).click();
  await expect(page.getByRole('spinbutton', { name: 'Timeout' })).toHaveAttribute('placeholder', '—');
  await page.keyboard.press('Escape');

  // Global variables: a row with a name is kept, the empty one is dropped.
  await openGlobalVariables(page);
  const globals = page.getByRole('dialog', { name: 'Global Variables' });
  await globals.getByRole('textbox', { name: 'Variable 1' }).fill('tenant');
  await globals.getByRole('textbox', { name: 'Value 1' }).fill('acme');
  await globals.getByRole('button', { name: 'Add variable' }).click();
  await globals.getByRole('button', { name: 'Save' }).click();
  await expect(globals).toBeHidden();
  expect(JSON.parse((await page.evaluate(() => localStorage.getItem('corvane-global-variables')))!)).toEqual([
    { key: 'tenant', value: 'acme', enabled: true },
  ]);
});

async function closedByEscape(page: Page) {
  await page.keyboard.press('Escape');
  await expect(page.locator('.MuiDialog-root')).toHaveCount(0);
}

/** The selector open, the Manage dialog and the three global dialogs, each shot once. */
async function shootScreens(page: Page, variant: string) {
  await selector(page).click();
  await shoot(page, `selector-open-${variant}`, 'menu');
  await page.getByRole('option').last().click();
  await expect(manageDialog(page)).toBeVisible();
  await shoot(page, `manage-${variant}`, 'dialog');
  await closedByEscape(page);

  await openFromSettings(page, /^(Global Headers|כותרות גלובליות)$/);
  await shoot(page, `global-headers-${variant}`, 'dialog');
  await closedByEscape(page);
  await openFromSettings(page, /^(Global Timeout|זמן קצוב גלובלי)$/);
  await shoot(page, `global-timeout-${variant}`, 'dialog');
  await closedByEscape(page);
  await openGlobalVariables(page);
  await shoot(page, `global-variables-${variant}`, 'dialog');
  await closedByEscape(page);
}

test('screenshots: light, dark and Hebrew', async ({ page, request }) => {
  await openExplorer(page, request);
  await page.evaluate((peer) => {
    localStorage.setItem(
      'api-explorer-global-headers',
      JSON.stringify([
        { key: 'X-Team', value: 'core', enabled: true },
        { key: 'X-Trace', value: '{{tenant}}', enabled: false },
      ]),
    );
    localStorage.setItem(
      'corvane-global-variables',
      JSON.stringify([
        { key: 'tenant', value: 'acme', enabled: true },
        { key: 'peer', value: peer, enabled: false },
      ]),
    );
  }, peerUrl);
  await page.reload();
  await chooseEnvironment(page, 'Staging');
  await shootScreens(page, 'light');

  await page.evaluate(() => localStorage.setItem('theme-mode', 'dark'));
  await page.reload();
  await expect(selector(page)).toHaveText('Staging', { timeout: 30_000 });
  await shootScreens(page, 'dark');

  await page.getByTestId('user-menu').click();
  await page.getByRole('menuitem', { name: /^Switch Language/ }).click();
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  await shootScreens(page, 'hebrew');
});
