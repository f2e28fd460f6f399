import { expect, test, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { base } from './accountSupport';
import { signedInExplorer, wireRequest } from './explorerSupport';
import { explorerWith, screenshotInEachLook, tab, wireCollection, wireFolder } from './tabsSupport';

// The quick-search palette in Chromium against the real server: Ctrl+K, matching across the
// whole workspace whatever the tree shows, the keyboard, and the reveal of a hit in the tree.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'tabs');

// Each test signs up, loads a workspace and reloads; on a machine busy building that takes a while.
test.describe.configure({ timeout: 180_000 });

const WORKSPACE = {
  name: 'Palette',
  collections: [
    wireCollection('c-shop', 'Shop', [], [wireRequest('r-cart', 'Cart', 'GET', 'https://shop.test/cart')]),
    wireCollection('c-deep', 'Deep', [
      wireFolder(
        'f-outer',
        'Outer',
        [wireRequest('r-outer', 'Outer call', 'POST', 'https://deep.test/outer')],
        [
          wireFolder('f-inner', 'Inner', [
            wireRequest('r-gem', 'Hidden gem', 'GET', 'https://gems.test/v1/stones'),
          ]),
        ],
      ),
    ]),
  ],
  environments: [
    {
      id: 'env-staging',
      name: 'Staging',
      variables: [
        { key: 'gemToken', value: 'sparkle', enabled: true },
        { key: 'host', value: 'gems.test', enabled: true },
      ],
    },
  ],
};

const palette = (page: Page) => page.getByTestId('quick-search');
const input = (page: Page) => palette(page).getByRole('combobox');
const options = (page: Page) => palette(page).getByRole('option');
const row = (page: Page, kind: string, id: string) => page.getByTestId(`tree-${kind}-${id}`);

/** Ctrl+K, then wait for the input, which takes the focus a moment after the palette opens. */
async function openPalette(page: Page) {
  await page.keyboard.press('Control+k');
  await expect(input(page)).toBeFocused();
}

async function collapse(page: Page, kind: string, id: string) {
  await row(page, kind, id).click();
  await expect(row(page, kind, id)).toHaveAttribute('aria-expanded', 'false');
}

test('finds a request two collapsed levels down and reveals it in the tree', async ({ page, request }) => {
  await explorerWith(page, request, WORKSPACE);
  // The subfolder first, while it is shown, then the collection above it.
  await collapse(page, 'folder', 'f-inner');
  await collapse(page, 'collection', 'c-deep');
  await expect(row(page, 'request', 'r-gem')).toHaveCount(0);

  await page.keyboard.press('Control+k');
  await expect(input(page)).toBeFocused();
  await page.keyboard.type('GEM');
  // Requests, then the environment's variables by value as well as by key.
  await expect(options(page)).toHaveText([
    /Hidden gem\s*Deep › Inner\s*Request/,
    /{{gemToken}}\s*sparkle — Staging\s*Variable/,
    /{{host}}\s*gems\.test — Staging\s*Variable/,
  ]);
  await expect(options(page).first()).toHaveAttribute('aria-selected', 'true');
  await page.keyboard.press('Enter');

  // The highlight lasts a moment only, so it is looked for first.
  await expect(row(page, 'request', 'r-gem')).toHaveAttribute('data-revealed', 'true');
  await expect(row(page, 'request', 'r-gem')).toBeInViewport();
  await expect(palette(page)).toBeHidden();
  await expect(page).toHaveURL(`${base()}/api-explorer/request/r-gem`);
  await expect(tab(page, 'Hidden gem')).toHaveAttribute('aria-selected', 'true');
  await expect(row(page, 'collection', 'c-deep')).toHaveAttribute('aria-expanded', 'true');
  await expect(row(page, 'folder', 'f-inner')).toHaveAttribute('aria-expanded', 'true');
  // The highlight lasts a moment only.
  await expect(row(page, 'request', 'r-gem')).not.toHaveAttribute('data-revealed', 'true');

  // A folder hit opens its collection and shows the folder.
  await collapse(page, 'collection', 'c-deep');
  await openPalette(page);
  await page.keyboard.type('outer');
  await expect(options(page)).toHaveText([/Outer\s*Deep\s*Folder/, /Outer call\s*Deep › Outer\s*Request/]);
  await options(page).first().click();
  await expect(row(page, 'folder', 'f-outer')).toHaveAttribute('data-revealed', 'true');
  await expect(page).toHaveURL(`${base()}/api-explorer/request/r-gem`);
  await expect(row(page, 'collection', 'c-deep')).toHaveAttribute('aria-expanded', 'true');
});

test('keys, matching by URL and method, no results, and Ctrl+K closing it again', async ({
  page,
  request,
}) => {
  await explorerWith(page, request, WORKSPACE);
  await page.keyboard.press('Control+k');
  await expect(input(page)).toBeFocused();

  // Part of a URL shows the URL; the method matches too.
  await page.keyboard.type('.test/');
  await expect(options(page)).toHaveText([
    /Cart\s*https:\/\/shop\.test\/cart/,
    /Hidden gem\s*https:\/\/gems\.test\/v1\/stones/,
    /Outer call\s*https:\/\/deep\.test\/outer/,
  ]);
  // Down stops at the last row, up at the first; hovering selects.
  for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowDown');
  await expect(options(page).nth(2)).toHaveAttribute('aria-selected', 'true');
  for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowUp');
  await expect(options(page).nth(0)).toHaveAttribute('aria-selected', 'true');
  await options(page).nth(1).hover();
  await expect(options(page).nth(1)).toHaveAttribute('aria-selected', 'true');
  // Typing selects the first row again.
  await page.keyboard.press('Backspace');
  await expect(options(page).nth(0)).toHaveAttribute('aria-selected', 'true');

  await input(page).fill('post');
  await expect(options(page)).toHaveText([/Outer call\s*Deep › Outer/]);
  await input(page).fill('  zzz ');
  await expect(options(page)).toHaveCount(0);
  await expect(palette(page)).toContainText('No results for "zzz"');

  // An environment and a variable choice only close the palette.
  await input(page).fill('staging');
  await expect(options(page)).toHaveText([/Staging\s*2 variables\s*Environment/]);
  await page.keyboard.press('Enter');
  await expect(palette(page)).toBeHidden();
  await expect(page).toHaveURL(`${base()}/api-explorer`);

  // Ctrl+K closes it as it opened it; reopening starts empty; Escape closes.
  await page.keyboard.press('Control+k');
  await expect(input(page)).toHaveValue('');
  await page.keyboard.press('Control+k');
  await expect(palette(page)).toBeHidden();
  await page.keyboard.press('Control+k');
  await expect(input(page)).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(palette(page)).toBeHidden();

  // On Mockwell the header's search box opens it, and a request hit leads back to the explorer.
  await page.goto(`${base()}/mock`);
  await page.getByRole('button', { name: 'Search requests, collections, environments…' }).click();
  await expect(input(page)).toBeFocused();
  await page.keyboard.type('cart');
  await page.keyboard.press('Enter');
  await expect(page).toHaveURL(`${base()}/api-explorer/request/r-cart`);
  await expect(tab(page, 'Cart')).toHaveAttribute('aria-selected', 'true', { timeout: 30_000 });

  await screenshotInEachLook(page, async (look) => {
    await page.keyboard.press('Control+k');
    await expect(input(page)).toBeFocused();
    await page.keyboard.type('e');
    await expect(options(page).first()).toBeVisible();
    await page.screenshot({ path: resolve(screenshots, `palette-${look}.png`) });
    await page.keyboard.press('Escape');
    await expect(palette(page)).toBeHidden();
  });
});

test('a request in no collection is found and revealed at the top of the tree', async ({ page, request }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  // With no collection at all, the toolbar's new request belongs to none.
  await page.getByRole('button', { name: 'New Request' }).click();
  await expect(page.getByRole('treeitem', { name: 'GET New Request' })).toBeVisible();
  await expect(tab(page, 'New Request')).toHaveAttribute('aria-selected', 'true');
  await page.keyboard.press('Control+w');
  await expect(page).toHaveURL(`${base()}/api-explorer`);

  await openPalette(page);
  await page.keyboard.type('new req');
  await expect(options(page)).toHaveText([/New Request\s*Request/]);
  await page.keyboard.press('Enter');
  // The highlight lasts a moment only, so it is looked for first.
  await expect(page.getByRole('treeitem', { name: 'GET New Request' })).toHaveAttribute(
    'data-revealed',
    'true',
  );
  await expect(tab(page, 'New Request')).toHaveAttribute('aria-selected', 'true');
});
