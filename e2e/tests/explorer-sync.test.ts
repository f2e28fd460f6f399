import { expect, test, type APIRequestContext, type Locator, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { applicationId, base, signInThroughPage } from './accountSupport';
import { signedInExplorer } from './explorerSupport';

// Saving the workspace to the server and loading it back, in Chromium against the real server,
// through the save button, Ctrl+S, "Reload from server" and page reloads.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'sync');
const header = (page: Page) => page.getByRole('banner');
const saveButton = (page: Page) =>
  header(page).getByRole('button', { name: /^(Saved|Save|Save \(\d+\)|Saving…|Retry)$/ });

/** Resting the pointer on the control shows this tooltip. */
async function expectTooltip(page: Page, control: Locator, text: string | RegExp) {
  // Entering afresh: a press leaves the pointer there, and the tooltip it opened may have closed.
  await page.mouse.move(0, 0);
  await control.locator('..').hover();
  await expect(page.getByRole('tooltip').filter({ hasText: text })).toBeVisible();
  await page.mouse.move(0, 0);
}

async function newCollection(page: Page, name: string) {
  await header(page).getByRole('button', { name: 'New Collection', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'New Collection' });
  await dialog.getByLabel('Collection Name').fill(name);
  await dialog.getByLabel('Collection Name').press('Enter');
  await expect(dialog).toBeHidden();
}

/** The collections of the account's document on the server. */
async function serverDocument(page: Page, request: APIRequestContext): Promise<{ name: string }[]> {
  const token = await page.evaluate(() => localStorage.getItem('access_token'));
  const answer = await request.get(`${base()}/v7/get_user_set`, {
    headers: { 'Application-Id': applicationId, Authorization: `Bearer ${token}` },
  });
  expect(answer.ok()).toBe(true);
  return ((await answer.json()).data.workspace.collections ?? []) as { name: string }[];
}

/** The collection names of the account's document on the server. */
async function serverCollections(page: Page, request: APIRequestContext): Promise<string[]> {
  return (await serverDocument(page, request)).map((c) => c.name).sort();
}

test('the save button: saved, unsaved, a failing save, a slow save with an edit during it, Ctrl+S', async ({
  page,
  request,
}) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  await expect(saveButton(page)).toHaveText('Saved');
  await expect(saveButton(page)).toBeDisabled();
  await expectTooltip(page, saveButton(page), 'Everything is up to date');

  await newCollection(page, 'Alpha');
  await expect(saveButton(page)).toHaveText('Save');
  await expect(saveButton(page)).toBeEnabled();
  await expectTooltip(page, saveButton(page), 'Unsaved changes — save to server (⌘/Ctrl+S)');

  // The server refuses: "Retry", and nothing is lost.
  await page.route('**/v7/save_user_set', (route) => route.fulfill({ status: 500, body: '{}' }));
  await saveButton(page).click();
  await expect(saveButton(page)).toHaveText('Retry');
  await expectTooltip(page, saveButton(page), 'Sync failed — click to retry');
  await page.screenshot({ path: resolve(screenshots, 'retry.png') });
  await page.unrouteAll();

  // A slow save: "Saving…" while it runs; an edit made meanwhile is kept for the next save.
  let release = () => undefined as void;
  const held = new Promise<void>((resolveHeld) => (release = resolveHeld));
  await page.route('**/v7/save_user_set', async (route) => {
    await held;
    await route.continue();
  });
  await saveButton(page).click();
  await expect(saveButton(page)).toHaveText('Saving…');
  await expect(saveButton(page)).toBeDisabled();
  await expectTooltip(page, saveButton(page), 'Saving…');
  await newCollection(page, 'Beta');
  release();
  await expect.poll(() => serverCollections(page, request)).toEqual(['Alpha']);
  await expect(saveButton(page)).toHaveText('Save');
  await page.unrouteAll();

  // Ctrl+S saves everything, the page's own "Save page" never opens.
  await page.keyboard.press('Control+s');
  await expect(saveButton(page)).toHaveText('Saved');
  await expectTooltip(page, saveButton(page), /^Last synced at \d{2}:\d{2}/);
  expect(await serverCollections(page, request)).toEqual(['Alpha', 'Beta']);
});

test('change queue mode: the count of queued operations and a partial rejection', async ({
  page,
  request,
}) => {
  await signedInExplorer(page, request);
  await page.evaluate(() => localStorage.setItem('save-mode', 'change_queue'));
  await page.reload();
  await expect(page.getByTestId('workspace-screen')).toBeVisible();
  for (const name of ['One', 'Two', 'Three']) await newCollection(page, name);
  await expect(saveButton(page)).toHaveText('Save (3)');

  // The server accepts the second operation but the answer says it was rejected.
  await page.route('**/v7/commit_user_set', async (route) => {
    const response = await route.fetch();
    const json = await response.json();
    json.data.results[1] = { success: false };
    await route.fulfill({ response, json });
  });
  await saveButton(page).click();
  await expect(page.getByRole('alert').filter({ hasText: "1 change couldn't be saved" })).toBeVisible();
  await expect(saveButton(page)).toHaveText('Saved');
  expect(await serverCollections(page, request)).toEqual(['One', 'Three', 'Two']);
});

test("Reload from server brings a second browser's change", async ({ page, request, browser }) => {
  const me = await signedInExplorer(page, request);
  const elsewhere = await (await browser.newContext()).newPage();
  await elsewhere.goto(`${base()}/login`);
  await signInThroughPage(elsewhere, me.email, me.password);
  await expect(elsewhere.getByTestId('workspace-screen')).toBeVisible();
  await newCollection(elsewhere, 'From elsewhere');
  await saveButton(elsewhere).click();
  await expect(saveButton(elsewhere)).toHaveText('Saved');
  await elsewhere.context().close();

  await header(page).getByRole('button', { name: 'Reload from server' }).click();
  await expect(page.getByRole('alert').filter({ hasText: 'Workspace reloaded.' })).toBeVisible();
  await expect(page.getByText('From elsewhere')).toBeVisible();
  await expect(saveButton(page)).toHaveText('Saved');
});

test('an edit followed at once by a page reload still reaches the server', async ({ page, request }) => {
  await signedInExplorer(page, request);
  await newCollection(page, 'Right before reload');
  await page.reload();
  await expect(page.getByTestId('workspace-screen')).toBeVisible();
  await expect.poll(() => serverCollections(page, request)).toEqual(['Right before reload']);
  await expect(page.getByText('Right before reload')).toBeVisible();
});

test('Ctrl+S in the middle of an inline rename saves the name just typed', async ({ page, request }) => {
  await signedInExplorer(page, request);
  await newCollection(page, 'Shop');
  await header(page).getByRole('button', { name: 'New Request', exact: true }).click();
  const tree = page.getByRole('tree');
  await tree.getByRole('treeitem', { name: 'GET New Request', exact: true }).dblclick();
  const field = tree.getByRole('textbox');
  await field.fill('List orders');
  await page.keyboard.press('Control+s');
  await expect(tree.getByRole('treeitem', { name: 'GET List orders', exact: true })).toBeVisible();
  await expect(saveButton(page)).toHaveText('Saved');
  const [shop] = (await serverDocument(page, request)) as { name: string; requests: { name: string }[] }[];
  expect(shop.requests.map((r) => r.name)).toEqual(['List orders']);
});
