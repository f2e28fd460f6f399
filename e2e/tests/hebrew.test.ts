import { expect, test, type Locator, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { base, createAccount, signInThroughPage } from './accountSupport';
import { chooseFromUserMenu, USER_MENU } from './headerSupport';

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'screenshots');

async function box(locator: Locator) {
  const found = await locator.boundingBox();
  expect(found).not.toBeNull();
  return found!;
}

const backgroundOf = (page: Page, selector: string) =>
  page
    .locator(selector)
    .first()
    .evaluate((el) => getComputedStyle(el).backgroundColor);

test('Hebrew mirrors the frame and the sign-in page; dark mode; screenshots kept', async ({
  page,
  request,
}) => {
  const me = await createAccount(request);
  await page.emulateMedia({ colorScheme: 'light' });
  await page.goto(`${base()}/login`);
  // The sign-in page is dark whatever the colour mode.
  await expect(page.getByRole('heading', { name: 'Sign In' })).toBeVisible();
  expect(await backgroundOf(page, '#root > div')).toBe('rgb(18, 18, 18)');
  await signInThroughPage(page, me.email, me.password);
  await expect(page.getByText('Select a request from the sidebar')).toBeVisible();

  const header = page.getByRole('banner');
  const logo = header.locator('img').first();
  // The user menu stands at the end of the bar.
  const logout = page.getByTestId('user-menu');
  expect((await box(logo)).x).toBeLessThan((await box(logout)).x);
  await expect(page.locator('html')).toHaveAttribute('dir', 'ltr');

  await chooseFromUserMenu(page, USER_MENU.switchLanguage);
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  await expect(page.locator('html')).toHaveAttribute('lang', 'he');
  await expect(page.getByText('בחר בקשה מסרגל הצד')).toBeVisible();
  const logoutHe = page.getByTestId('user-menu');
  const viewport = page.viewportSize()!;
  // Mirrored: the logo stands at the right edge, the end-side buttons at the left.
  expect((await box(logo)).x).toBeGreaterThan((await box(logoutHe)).x);
  expect((await box(logo)).x).toBeGreaterThan(viewport.width / 2);
  // The explorer toolbar follows the logo leftwards, its first button nearest to it.
  const newCollection = await box(header.getByRole('button', { name: 'אוסף חדש' }));
  const newFolder = await box(header.getByRole('button', { name: 'תיקייה חדשה' }));
  expect(newCollection.x).toBeLessThan((await box(logo)).x);
  expect(newCollection.x).toBeGreaterThan(newFolder.x);
  await page.screenshot({ path: resolve(screenshots, 'he-frame-light.png') });

  const bodyLight = await backgroundOf(page, 'body');
  await chooseFromUserMenu(page, USER_MENU.theme);
  await expect.poll(() => backgroundOf(page, 'body')).not.toBe(bodyLight);
  expect(await page.evaluate(() => localStorage.getItem('theme-mode'))).toBe('dark');
  await page.screenshot({ path: resolve(screenshots, 'he-frame-dark.png') });

  await chooseFromUserMenu(page, USER_MENU.logout);
  await expect(page).toHaveURL(`${base()}/login`);
  await expect(page.getByRole('heading', { name: 'התחברות' })).toBeVisible();
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  const card = await box(page.locator('.MuiCard-root'));
  const heading = await page.getByRole('heading', { name: 'התחברות' }).evaluate((el) => {
    const range = document.createRange();
    range.selectNodeContents(el);
    return range.getBoundingClientRect();
  });
  // Right-to-left text starts at the card's right side.
  expect(heading.right).toBeGreaterThan(card.x + card.width / 2);
  expect(heading.left).toBeGreaterThan(card.x + card.width / 2);
  const label = await box(page.locator('label', { hasText: 'שם משתמש' }));
  expect(label.x).toBeGreaterThan(card.x + card.width / 2);
  await page.screenshot({ path: resolve(screenshots, 'he-login.png') });
});
