import { expect, test, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { applicationId, base } from './accountSupport';
import { localRecords, wireRequest } from './explorerSupport';
import {
  explorerWith,
  reopen,
  screenshotInEachLook,
  serverRequests,
  storedTabs,
  strip,
  tab,
  tabNames,
  wireCollection,
} from './tabsSupport';

// The tab strip as a user meets it, in Chromium against the real server: opening, pinning, the
// context menu, the hidden-tabs menu, the close keys, the tabs kept across a reload and a deep
// link, and text being typed that a save, a close or a switch must not lose.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'tabs');

// Each test signs up, loads a workspace and reloads; on a machine busy building that takes a while.
test.describe.configure({ timeout: 180_000 });

const NAMES = [
  'Alpha',
  'Bravo',
  'Charlie',
  'Delta',
  'Echo',
  'Foxtrot',
  'Golf',
  'Hotel',
  'India',
  'Juliett',
  'Kilo',
  'Lima',
];
const METHODS = ['GET', 'POST', 'PUT', 'PATCH', 'DELETE', 'HEAD'];
const idOf = (name: string) => `r-${name.toLowerCase()}`;

const WORKSPACE = {
  name: 'Tabs',
  collections: [
    wireCollection(
      'c-phonetic',
      'Phonetic',
      [],
      NAMES.map((name, i) =>
        wireRequest(
          idOf(name),
          name,
          METHODS[i % METHODS.length],
          `https://${name.toLowerCase()}.test/items`,
        ),
      ),
    ),
  ],
  environments: [],
};

async function open(page: Page, ...names: string[]) {
  for (const name of names) {
    await page.getByTestId(`tree-request-${idOf(name)}`).click();
    await expect(tab(page, name)).toHaveAttribute('aria-selected', 'true');
  }
}

const expectRoute = (page: Page, name: string | null) =>
  expect(page).toHaveURL(
    name === null ? `${base()}/api-explorer` : `${base()}/api-explorer/request/${idOf(name)}`,
  );

async function tabMenu(page: Page, name: string, choice: string) {
  await tab(page, name).click({ button: 'right' });
  await page.getByRole('menuitem', { name: choice, exact: true }).click();
}

const urlField = (page: Page) => page.getByTestId('url-bar').getByRole('textbox', { name: 'URL' });

/** Clicks into the URL field and types at its end, leaving the field focused and uncommitted. */
async function typeIntoUrl(page: Page, text: string) {
  await urlField(page).click();
  await page.keyboard.press('End');
  await page.keyboard.insertText(text);
}

test('pin, the context menu, close rules, F4 and Ctrl+W, and the tabs restored after a reload', async ({
  page,
  request,
}) => {
  await explorerWith(page, request, WORKSPACE);
  await expect(strip(page)).toBeHidden();
  await open(page, 'Alpha', 'Bravo', 'Charlie');
  await expectRoute(page, 'Charlie');

  // Pinning moves the tab to the front; a pinned tab shows its mark instead of a close button.
  await tabMenu(page, 'Charlie', 'Pin');
  await expect.poll(() => tabNames(page)).toEqual(['Charlie', 'Alpha', 'Bravo']);
  await expect(tab(page, 'Charlie').getByTestId('tab-pinned')).toBeVisible();
  await expect(tab(page, 'Charlie').getByRole('button', { name: 'Close' })).toHaveCount(0);

  // A click on an inactive tab activates it and shows its route.
  await tab(page, 'Alpha').click();
  await expect(tab(page, 'Alpha')).toHaveAttribute('aria-selected', 'true');
  await expectRoute(page, 'Alpha');

  // Close Others keeps the tab and the pinned ones.
  await open(page, 'Delta');
  await tabMenu(page, 'Bravo', 'Close Others');
  await expect.poll(() => tabNames(page)).toEqual(['Charlie', 'Bravo']);
  await expectRoute(page, 'Bravo');

  // Close All keeps the pinned tabs, the first of them active, and goes to the explorer's root.
  await open(page, 'Echo');
  await tabMenu(page, 'Echo', 'Close All');
  await expect.poll(() => tabNames(page)).toEqual(['Charlie']);
  await expect(tab(page, 'Charlie')).toHaveAttribute('aria-selected', 'true');
  await expectRoute(page, null);

  // With one tab, Close Others is offered but disabled.
  await tab(page, 'Charlie').click({ button: 'right' });
  await expect(page.getByRole('menuitem', { name: 'Close Others' })).toBeDisabled();
  await page.keyboard.press('Escape');

  // The menu from the keyboard: Shift+F10 on a focused tab; Unpin puts the tab back behind pinned ones.
  await tab(page, 'Charlie').focus();
  await page.keyboard.press('Shift+F10');
  await page.getByRole('menuitem', { name: 'Unpin' }).click();
  await expect(tab(page, 'Charlie').getByRole('button', { name: 'Close' })).toHaveCount(1);

  // F4 closes the active tab and the tab at its place (else the one before) takes over; so does Ctrl+W.
  await open(page, 'Foxtrot', 'Golf', 'Hotel');
  await tab(page, 'Golf').click();
  await page.keyboard.press('F4');
  await expect.poll(() => tabNames(page)).toEqual(['Charlie', 'Foxtrot', 'Hotel']);
  await expectRoute(page, 'Hotel');
  await urlField(page).click();
  await page.keyboard.press('Control+w');
  await expect.poll(() => tabNames(page)).toEqual(['Charlie', 'Foxtrot']);
  await expectRoute(page, 'Foxtrot');
  // The close button closes without activating; closing an inactive tab leaves the route alone.
  await tab(page, 'Charlie').getByRole('button', { name: 'Close' }).click();
  await expect.poll(() => tabNames(page)).toEqual(['Foxtrot']);
  await expectRoute(page, 'Foxtrot');

  // After a reload the tabs come back, pinned first, with the active one active again.
  await open(page, 'India', 'Juliett');
  await tabMenu(page, 'Juliett', 'Pin');
  await tab(page, 'India').click();
  await expect.poll(async () => (await storedTabs(page))?.activeTabId).toBe(idOf('India'));
  await reopen(page, `${base()}/api-explorer`);
  await expect(tab(page, 'India')).toHaveAttribute('aria-selected', 'true');
  await expect.poll(() => tabNames(page)).toEqual(['Juliett', 'Foxtrot', 'India']);
  await expect(tab(page, 'Juliett').getByTestId('tab-pinned')).toBeVisible();
});

test('a deep link keeps its tab beside the restored ones', async ({ page, request }) => {
  await explorerWith(page, request, WORKSPACE);
  await open(page, 'Alpha', 'Bravo');
  await expect.poll(async () => (await storedTabs(page))?.openTabIds).toEqual([idOf('Alpha'), idOf('Bravo')]);

  await reopen(page, `${base()}/api-explorer/request/${idOf('Kilo')}`);
  await expect(tab(page, 'Kilo')).toHaveAttribute('aria-selected', 'true');
  await expect.poll(() => tabNames(page)).toEqual(['Alpha', 'Bravo', 'Kilo']);
  await expectRoute(page, 'Kilo');
  // And it is stored like any other tab.
  await expect
    .poll(async () => (await storedTabs(page))?.openTabIds)
    .toEqual([idOf('Alpha'), idOf('Bravo'), idOf('Kilo')]);

  // A link to a request that does not exist goes back to the explorer, tabs untouched.
  await reopen(page, `${base()}/api-explorer/request/r-nowhere`);
  await expectRoute(page, null);
  await expect.poll(() => tabNames(page)).toEqual(['Alpha', 'Bravo', 'Kilo']);
});

test('the hidden-tabs menu lists the tabs out of sight, searches them and brings one into view', async ({
  page,
  request,
}) => {
  await explorerWith(page, request, WORKSPACE);
  await open(page, ...NAMES);
  await tab(page, 'Alpha').click();
  const hiddenButton = page.getByRole('button', { name: 'Hidden tabs' });
  await expect(hiddenButton).toBeVisible();

  await hiddenButton.click();
  const menu = page.getByRole('menu');
  const search = menu.getByRole('textbox', { name: 'Search tabs…' });
  await expect(search).toBeFocused();
  // Only tabs out of sight are listed: the active first tab is in full view.
  await expect(menu.getByRole('menuitem', { name: 'Lima' })).toBeVisible();
  await expect(menu.getByRole('menuitem', { name: 'Alpha' })).toHaveCount(0);
  // Letters typed search; they do not jump to an entry.
  await search.pressSequentially('kil');
  await expect(menu.getByRole('menuitem')).toHaveText(['DELETEKilo']);
  await search.fill('nothing like it');
  await expect(menu.getByRole('menuitem')).toHaveText(['No matching tabs']);
  // The URL and the method are searched too.
  await search.fill('lima.test');
  await expect(menu.getByRole('menuitem')).toHaveText(['HEADLima']);
  await menu.getByRole('menuitem', { name: 'Lima' }).click();
  await expect(menu).toBeHidden();
  await expect(tab(page, 'Lima')).toHaveAttribute('aria-selected', 'true');
  await expectRoute(page, 'Lima');
  await expect(tab(page, 'Lima')).toBeInViewport({ ratio: 1 });

  // Opening again starts with an empty search.
  await hiddenButton.click();
  await expect(page.getByRole('menu').getByRole('textbox', { name: 'Search tabs…' })).toHaveValue('');
  await page.keyboard.press('Escape');

  await screenshotInEachLook(page, async (look) => {
    await page.getByRole('button', { name: look === 'hebrew' ? 'לשוניות מוסתרות' : 'Hidden tabs' }).click();
    // Its search field takes the focus once the menu has finished opening.
    await expect(page.getByRole('menu').getByRole('textbox')).toBeFocused();
    await page.mouse.move(640, 700);
    await expect(page.getByRole('tooltip')).toHaveCount(0);
    await page.screenshot({ path: resolve(screenshots, `hidden-tabs-${look}.png`) });
    await page.keyboard.press('Escape');
    await expect(page.getByRole('menu')).toBeHidden();
  });
});

test('text being typed survives Ctrl+S, Ctrl+W and a tab click, each in its own request', async ({
  page,
  request,
}) => {
  await explorerWith(page, request, WORKSPACE);
  const storedUrl = async (name: string) =>
    (await localRecords<{ id: string; url: string }>(page, 'requests')).find((r) => r.id === idOf(name))?.url;

  // Ctrl+S while the URL field is still being edited saves what was typed, up to the server.
  await open(page, 'Alpha');
  await typeIntoUrl(page, '/saved');
  await page.keyboard.press('Control+s');
  await expect
    .poll(async () => (await serverRequests(page, request)).find((r) => r.id === idOf('Alpha'))?.url)
    .toBe('https://alpha.test/items/saved');

  // A tab click: the text stays with the request it was typed for, not the tab clicked.
  await open(page, 'Bravo');
  await typeIntoUrl(page, '/switched');
  await tab(page, 'Alpha').click();
  await expect(urlField(page)).toHaveText('https://alpha.test/items/saved');
  await tab(page, 'Bravo').click();
  await expect(urlField(page)).toHaveText('https://bravo.test/items/switched');
  await expect.poll(() => storedUrl('Bravo')).toBe('https://bravo.test/items/switched');

  // Ctrl+W: the closing tab's text is stored; the tab that takes over is untouched.
  await typeIntoUrl(page, '/closed');
  await page.keyboard.press('Control+w');
  await expect.poll(() => tabNames(page)).toEqual(['Alpha']);
  await expect(urlField(page)).toHaveText('https://alpha.test/items/saved');
  await expect.poll(() => storedUrl('Bravo')).toBe('https://bravo.test/items/switched/closed');
  expect(await storedUrl('Alpha')).toBe('https://alpha.test/items/saved');

  // The name field too: typed, then F4 at once.
  await open(page, 'Charlie');
  await page.getByTestId('request-name').click();
  await page.keyboard.press('End');
  await page.keyboard.insertText(' renamed');
  await page.keyboard.press('F4');
  await expect
    .poll(
      async () =>
        (await localRecords<{ id: string; name: string }>(page, 'requests')).find(
          (r) => r.id === idOf('Charlie'),
        )?.name,
    )
    .toBe('Charlie renamed');
});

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

test('a request handed over from Mockwell lands in "Mock Requests" and opens beside the restored tabs', async ({
  page,
  request,
}) => {
  await explorerWith(page, request, WORKSPACE);
  await open(page, 'Alpha');
  await expect.poll(async () => (await storedTabs(page))?.openTabIds).toEqual([idOf('Alpha')]);

  await page.goto(`${base()}/mock`);
  await page.getByRole('button', { name: 'New Server' }).click();
  const dialog = page.getByRole('dialog', { name: 'New Server' });
  await dialog.getByLabel('Server name').fill('Seeds');
  await dialog.getByLabel('Server name').press('Enter');
  await expect(dialog).toBeHidden();
  const [mock] = (await api(page, '/get_mocks', {})).mocks as { guid: string }[];
  for (const [name, method] of [
    ['Order', 'POST'],
    ['Refund', 'delete'],
  ])
    await api(page, '/save_mock_item', {
      guid: mock.guid,
      name,
      method,
      endpoint: name.toLowerCase(),
      status_code: 200,
    });

  const createRequest = async (name: string) => {
    await page.goto(`${base()}/mock`);
    await page.getByTestId('mock-list').getByText(name, { exact: true }).click();
    await page.getByTestId('endpoint-detail').getByRole('button', { name: 'Create Request' }).click();
    await expect(page.getByRole('treeitem').first()).toBeVisible({ timeout: 30_000 });
    await expect(tab(page, name)).toHaveAttribute('aria-selected', 'true');
  };
  await createRequest('Order');
  // The restore ran first: the stored tab is still there, the handed-over one after it.
  await expect.poll(() => tabNames(page)).toEqual(['Alpha', 'Order']);
  await expect(page).toHaveURL(new RegExp(`${base()}/api-explorer/request/[0-9a-f-]{36}$`));
  const mockRequests = page.getByRole('treeitem', { name: 'Mock Requests' });
  await expect(mockRequests).toHaveCount(1);
  await expect(page.getByRole('treeitem', { name: 'POST Order' })).toBeVisible();

  // A second hand-over reuses the collection.
  await createRequest('Refund');
  await expect.poll(() => tabNames(page)).toEqual(['Alpha', 'Order', 'Refund']);
  await expect(mockRequests).toHaveCount(1);
  await expect(page.getByRole('treeitem', { name: 'DELETE Refund' })).toBeVisible();
  const stored = await localRecords<{ name: string; collectionId: string }>(page, 'requests');
  const collections = await localRecords<{ id: string; name: string }>(page, 'collections');
  const mockCollection = collections.find((collection) => collection.name === 'Mock Requests');
  expect(
    stored
      .filter((r) => r.collectionId === mockCollection?.id)
      .map((r) => r.name)
      .sort(),
  ).toEqual(['Order', 'Refund']);
});
