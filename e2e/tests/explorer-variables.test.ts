import { expect, test, type APIRequestContext, type Locator, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { applicationId, base } from './accountSupport';
import { saveWorkspaceDocument, signedInExplorer } from './explorerSupport';
import { chooseFromUserMenu, USER_MENU } from './headerSupport';

// The variable fields as a user meets them in the collection variables dialog, in Chromium against
// the real server: chips, completion with Tab, and a variable defined from its chip.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'explorer');

const workspace = {
  name: 'Variables',
  collections: [
    {
      id: 'col-shop',
      name: 'Shop',
      auth: null,
      variables: [
        { key: 'apiUrl', value: 'https://shop.example', enabled: true },
        { key: 'itemUrl', value: '{{apiUrl}}/items/{{itemId}}', enabled: true },
      ],
      folders: [],
      requests: [],
    },
  ],
  environments: [
    { id: 'env-staging', name: 'Staging', variables: [{ key: 'token', value: 't1', enabled: true }] },
  ],
  active_environment_id: 'env-staging',
};

interface Row {
  key: string;
  value: string;
  enabled: boolean;
}

async function serverWorkspace(page: Page, request: APIRequestContext) {
  const token = await page.evaluate(() => localStorage.getItem('access_token'));
  const answer = await request.get(`${base()}/v7/get_user_set`, {
    headers: { 'Application-Id': applicationId, Authorization: `Bearer ${token}` },
  });
  expect(answer.ok()).toBe(true);
  return (await answer.json()).data.workspace as {
    collections: { name: string; variables: Row[] }[];
    environments: { name: string; variables: Row[] }[];
  };
}

/** Opens a collection's Variables dialog from its row menu in the sidebar. */
async function openVariables(page: Page, collectionId: string, entry = 'Variables'): Promise<Locator> {
  // The row's one button is its menu button, whatever the language calls it.
  await page.getByTestId(`tree-collection-${collectionId}`).getByRole('button').click();
  await page.getByRole('menuitem', { name: entry, exact: true }).click();
  const dialog = page.getByRole('dialog');
  await expect(dialog).toBeVisible();
  // Once it has finished fading in, for the screenshots.
  await expect(page.locator('.MuiDialog-container')).toHaveCSS('opacity', '1');
  return dialog;
}

const chip = (dialog: Locator, raw: string) => dialog.getByRole('button', { name: raw, exact: true });

test('collection variables: chips, Tab completion and a variable created from its chip', async ({
  page,
  request,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  await saveWorkspaceDocument(page, request, workspace);
  await page.reload();

  const dialog = await openVariables(page, 'col-shop');
  await expect(dialog.getByText('Collection Variables — Shop')).toBeVisible();
  await expect(
    dialog.getByText(
      'Variables defined here are available as {{key}} in all requests of this collection. Environment variables take precedence.',
    ),
  ).toBeVisible();

  // The collection defines apiUrl, nothing defines itemId yet.
  await expect(chip(dialog, '{{apiUrl}}')).toHaveAttribute('data-resolved', 'true');
  await expect(chip(dialog, '{{apiUrl}}')).toHaveCSS('color', 'rgb(255, 152, 0)');
  await expect(chip(dialog, '{{itemId}}')).toHaveAttribute('data-resolved', 'false');
  await expect(chip(dialog, '{{itemId}}')).toHaveCSS('color', 'rgb(153, 153, 153)');

  // A new row, its value completed with Tab.
  await dialog.getByRole('button', { name: 'Add Row' }).click();
  await dialog.getByRole('textbox', { name: 'Variable 3' }).click();
  await page.keyboard.type('orders');
  await dialog.getByRole('textbox', { name: 'Value 3' }).click();
  await page.keyboard.type('{{ap');
  const suggestions = page.getByRole('listbox', { name: 'Variables' });
  await expect(suggestions.getByRole('option')).toHaveText(['apiUrlhttps://shop.example']);
  await page.keyboard.press('Tab');
  await expect(suggestions).toBeHidden();
  await page.keyboard.type('/orders');
  await expect(dialog.getByRole('textbox', { name: 'Value 3' })).toHaveValue('{{apiUrl}}/orders');
  await page.keyboard.press('Tab');
  await expect(dialog.getByRole('textbox', { name: 'Value 3' })).toHaveText('{{apiUrl}}/orders');

  // The grey chip defines itemId in the active environment; it turns orange.
  await chip(dialog, '{{itemId}}').click();
  const popover = page.getByRole('presentation').filter({ has: page.getByLabel('Variable name') });
  await expect(popover.getByText('Not defined in "Staging" — will be created on save.')).toBeVisible();
  await expect(popover.getByLabel('Variable name')).toBeFocused();
  await popover.getByLabel('Value').fill('42');
  // Once the popover has finished appearing.
  await expect(popover.locator('.MuiPopover-paper')).toHaveCSS('opacity', '1');
  await page.screenshot({ path: resolve(screenshots, 'variables-popover.png') });
  await popover.getByLabel('Value').press('Enter');
  await expect(popover).toBeHidden();
  await expect(chip(dialog, '{{itemId}}')).toHaveAttribute('data-resolved', 'true');
  await page.screenshot({ path: resolve(screenshots, 'variables-light.png') });

  // Closing saves the edited copy; Ctrl+S takes both writes to the server.
  await dialog.getByRole('button', { name: 'Close' }).click();
  await expect(dialog).toBeHidden();
  await page.keyboard.press('Control+s');
  await expect
    .poll(async () => (await serverWorkspace(page, request)).environments[0].variables)
    .toEqual([
      { key: 'token', value: 't1', enabled: true },
      { key: 'itemId', value: '42', enabled: true },
    ]);
  expect((await serverWorkspace(page, request)).collections[0].variables).toEqual([
    ...workspace.collections[0].variables,
    { key: 'orders', value: '{{apiUrl}}/orders', enabled: true },
  ]);

  // The same dialog in the dark theme and in Hebrew, right to left.
  await page.evaluate(() => localStorage.setItem('theme-mode', 'dark'));
  await page.reload();
  const dark = await openVariables(page, 'col-shop');
  await expect(chip(dark, '{{itemId}}')).toHaveAttribute('data-resolved', 'true');
  await page.screenshot({ path: resolve(screenshots, 'variables-dark.png') });
  await dark.getByRole('button', { name: 'Close' }).click();
  await page.evaluate(() => localStorage.setItem('theme-mode', 'light'));
  await page.reload();
  await chooseFromUserMenu(page, USER_MENU.switchLanguage);
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  const hebrew = await openVariables(page, 'col-shop', 'משתנים');
  await expect(hebrew.getByRole('button', { name: 'הוסף שורה' })).toBeVisible();
  await page.screenshot({ path: resolve(screenshots, 'variables-he.png') });
});
