import { expect, test, type APIRequestContext, type Page } from '@playwright/test';
import { copyFileSync, readFileSync, rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { applicationId, base } from './accountSupport';
import { signedInExplorer } from './explorerSupport';
import { chooseFromUserMenu } from './headerSupport';

// The header of the signed-in frame in Chromium against the real server: its composition on both
// areas, the switch, the navigation menu and drawer, the user menu, logout and the downloads.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'header');
const header = (page: Page) => page.getByRole('banner');
const area = (page: Page, name: string) => header(page).getByRole('button', { name, exact: true });

async function serverDocument(request: APIRequestContext, account: { email: string; password: string }) {
  const headers = { 'Application-Id': applicationId };
  const signedIn = await request.post(`${base()}/v7/signin`, {
    headers,
    data: { login_name: account.email, password: account.password },
  });
  const cookieToken = (await signedIn.json()).data.login_cookie_token as string;
  const exchanged = await request.post(`${base()}/v7/login_by_cookie_token`, {
    headers: { ...headers, Authorization: cookieToken },
    data: {},
  });
  const token = (await exchanged.json()).data.token as string;
  const answer = await request.get(`${base()}/v7/get_user_set`, {
    headers: { ...headers, Authorization: `Bearer ${token}` },
  });
  return (await answer.json()).data.workspace as { collections: { name: string }[] };
}

test('the header on both areas, the switch, the navigation menu and the narrow drawer', async ({
  page,
  request,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  const me = await signedInExplorer(page, request);
  const bar = header(page);

  // The API Explorer: every group of the bar.
  await expect(bar.getByRole('button', { name: 'open menu' })).toBeVisible();
  await expect(bar.getByText('DEV', { exact: true }).first()).toBeVisible();
  await expect(area(page, 'API Explorer')).toHaveAttribute('aria-pressed', 'true');
  await expect(area(page, 'Mockwell')).toHaveAttribute('aria-pressed', 'false');
  for (const name of ['New Collection', 'New Folder', 'New Request', 'Reload from server'])
    await expect(bar.getByRole('button', { name, exact: true })).toBeVisible();
  await expect(
    bar.getByRole('button', { name: 'Search requests, collections, environments…' }),
  ).toBeVisible();
  await expect(bar.getByRole('combobox', { name: 'Environment' })).toBeVisible();
  await expect(bar.getByRole('button', { name: 'Get Corvane' })).toBeVisible();
  await expect(bar.getByTestId('user-menu')).toContainText(me.name);
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'header-explorer-wide.png') });

  // The search box opens the palette.
  await bar.getByRole('button', { name: 'Search requests, collections, environments…' }).click();
  await expect(page.getByRole('dialog')).toBeVisible();
  await page.keyboard.press('Escape');

  // Mockwell: the explorer's tools go, the environment selector and the search stay.
  await area(page, 'Mockwell').click();
  await expect(page).toHaveURL(`${base()}/mock`);
  await expect(area(page, 'Mockwell')).toHaveAttribute('aria-pressed', 'true');
  for (const name of ['New Collection', 'Reload from server'])
    await expect(bar.getByRole('button', { name, exact: true })).toHaveCount(0);
  await expect(bar.getByRole('combobox', { name: 'Environment' })).toBeVisible();
  await bar.getByRole('button', { name: 'Search requests, collections, environments…' }).click();
  await expect(page.getByRole('dialog')).toBeVisible();
  await page.keyboard.press('Escape');
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'header-mock-wide.png') });

  // The navigation popover: "New Folder" from Mockwell opens the create dialog on its folder tab.
  await bar.getByRole('button', { name: 'open menu' }).click();
  const nav = page.getByRole('navigation', { name: 'Menu' });
  await expect(nav.getByRole('button', { name: 'Mockwell' })).toHaveAttribute('aria-current', 'page');
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'navigation-popover.png') });
  await nav.getByRole('button', { name: 'New Folder' }).click();
  await expect(page).toHaveURL(`${base()}/api-explorer`);
  const create = page.getByRole('dialog', { name: 'Create New' });
  await expect(create.getByRole('tab', { name: 'New Folder' })).toHaveAttribute('aria-selected', 'true');
  await page.keyboard.press('Escape');
  await expect(create).toBeHidden();
  await area(page, 'API Explorer').click();
  await expect(page).toHaveURL(`${base()}/api-explorer`);

  // Narrow: the drawer with the name, the areas and the save button; Escape closes it.
  await page.setViewportSize({ width: 800, height: 800 });
  await expect(bar.getByRole('button', { name: 'New Collection', exact: true })).toHaveCount(0);
  await expect(bar.getByRole('button', { name: 'Get Corvane' })).toHaveCount(0);
  await expect(
    bar.getByRole('button', { name: 'Search requests, collections, environments…' }),
  ).toBeVisible();
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'header-explorer-narrow.png') });
  await bar.getByRole('button', { name: 'open menu' }).click();
  const drawer = page.locator('.MuiDrawer-paper');
  await expect(drawer.getByText('Corvane', { exact: true })).toBeVisible();
  await expect(drawer.getByRole('button', { name: 'API Explorer' })).toHaveAttribute('aria-current', 'page');
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'navigation-drawer.png') });
  await page.keyboard.press('Escape');
  await expect(drawer.getByText('Corvane', { exact: true })).toBeHidden();
  await page.setViewportSize({ width: 1280, height: 800 });
});

test('the user menu: entries in order, language, theme and the development save mode', async ({
  page,
  request,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  const me = await signedInExplorer(page, request);
  await page.getByTestId('user-menu').click();
  const menu = page.getByRole('menu');
  await expect(menu.getByText(me.email).first()).toBeVisible();
  const entries = menu.getByRole('menuitem');
  await expect(entries).toHaveText([
    'Global Variables',
    'Switch LanguageEnglish',
    'ThemeDark Mode',
    'Install browser extensionAdd to Chrome from the Web Store',
    'Download desktop appWindows now, macOS coming soon',
    'Invite to workspace',
    'Save modeSnapshot (overwrite)',
    'Logout',
  ]);
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'user-menu-light.png') });

  // The save mode switches in place and counts the queued operations.
  await menu.getByRole('menuitem', { name: /^Save mode/ }).click();
  await expect(menu.getByRole('menuitem', { name: /^Save mode/ })).toHaveText('Save modeChange queue (0)');
  await page.keyboard.press('Escape');
  await header(page).getByRole('button', { name: 'New Collection', exact: true }).click();
  await page.getByRole('dialog', { name: 'New Collection' }).getByLabel('Collection Name').fill('Queued');
  await page.getByRole('dialog', { name: 'New Collection' }).getByLabel('Collection Name').press('Enter');
  await page.getByTestId('user-menu').click();
  await expect(menu.getByRole('menuitem', { name: /^Save mode/ })).toHaveText('Save modeChange queue (1)');
  await menu.getByRole('menuitem', { name: /^Save mode/ }).click();
  await expect(menu.getByRole('menuitem', { name: /^Save mode/ })).toHaveText(
    'Save modeSnapshot (overwrite)',
  );
  await page.keyboard.press('Escape');

  // Global Variables opens its dialog.
  await chooseFromUserMenu(page, 'Global Variables');
  await expect(page.getByRole('dialog', { name: 'Global Variables' })).toBeVisible();
  await page.keyboard.press('Escape');

  // Theme, then Hebrew: the page turns dark and right to left.
  await chooseFromUserMenu(page, 'Theme');
  await expect.poll(() => page.evaluate(() => localStorage.getItem('theme-mode'))).toBe('dark');
  await page.getByTestId('user-menu').click();
  await expect(menu.getByRole('menuitem', { name: /^Theme/ })).toHaveText('ThemeLight Mode');
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'user-menu-dark.png') });
  await page.keyboard.press('Escape');
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'header-explorer-dark.png') });
  await chooseFromUserMenu(page, 'Switch Language');
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  await expect(area(page, 'סייר API')).toHaveAttribute('aria-pressed', 'true');
  await page.screenshot({
    animations: 'disabled',
    path: resolve(screenshots, 'header-explorer-he-dark.png'),
  });
  await page.getByTestId('user-menu').click();
  await expect(menu.getByRole('menuitem', { name: /^החלף שפה/ })).toHaveText('החלף שפהעברית');
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'user-menu-he-dark.png') });
  await page.keyboard.press('Escape');
  await chooseFromUserMenu(page, 'ערכת נושא');
  await page.setViewportSize({ width: 800, height: 800 });
  await page.screenshot({
    animations: 'disabled',
    path: resolve(screenshots, 'header-explorer-he-narrow.png'),
  });
  await page.setViewportSize({ width: 1280, height: 800 });
  await chooseFromUserMenu(page, 'החלף שפה');
  await expect(page.locator('html')).toHaveAttribute('dir', 'ltr');
});

test('logout saves unsaved edits first: they are on the server afterwards', async ({ page, request }) => {
  const me = await signedInExplorer(page, request);
  await header(page).getByRole('button', { name: 'New Collection', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'New Collection' });
  await dialog.getByLabel('Collection Name').fill('Kept at logout');
  await dialog.getByLabel('Collection Name').press('Enter');
  await expect(page.getByText('Kept at logout')).toBeVisible();
  await chooseFromUserMenu(page, 'Logout');
  await expect(page).toHaveURL(`${base()}/login`);
  const document = await serverDocument(request, me);
  expect(document.collections.map((c) => c.name)).toContain('Kept at logout');
});

test('Get Corvane: the extension package arrives as a zip; a missing installer gives an error, not a file', async ({
  page,
  request,
}) => {
  const webRoot = process.env.CORVANE_E2E_WEB_ROOT!;
  const zip = resolve(webRoot, 'corvane-extension.zip');
  copyFileSync(resolve(import.meta.dirname, '..', 'fixtures', 'header', 'extension.zip'), zip);
  try {
    await page.setViewportSize({ width: 1280, height: 800 });
    await signedInExplorer(page, request);
    await header(page).getByRole('button', { name: 'Get Corvane' }).click();
    const arriving = page.waitForEvent('download');
    await page.getByRole('menuitem', { name: /^Install browser extension/ }).click();
    const download = await arriving;
    expect(download.suggestedFilename()).toBe('corvane-extension.zip');
    const saved = readFileSync((await download.path())!);
    expect(saved.subarray(0, 4)).toEqual(Buffer.from([0x50, 0x4b, 0x03, 0x04]));

    // No installer in this web root: a notification, and no download at all.
    let downloads = 0;
    page.on('download', () => (downloads += 1));
    await header(page).getByRole('button', { name: 'Get Corvane' }).click();
    await page.getByRole('menuitem', { name: /^Download desktop app/ }).click();
    const dialog = page.getByRole('dialog', { name: 'Download the desktop app' });
    await expect(dialog.getByRole('button', { name: /macOS/ })).toBeDisabled();
    await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'download-dialog.png') });
    await dialog.getByRole('button', { name: /^Windows/ }).click();
    await expect(
      page.getByRole('alert').filter({ hasText: 'This download is not available right now.' }),
    ).toBeVisible();
    expect(downloads).toBe(0);
    const direct = await request.get(`${base()}/corvane-setup-dev.msi`);
    expect(direct.status()).toBe(404);
  } finally {
    rmSync(zip, { force: true });
  }
});
