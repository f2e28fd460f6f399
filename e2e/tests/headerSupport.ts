// The header's user menu for end-to-end tests: the language, theme and logout live in it.
import { expect, type Page } from '@playwright/test';

/** Opens the user menu and chooses the entry whose text starts with `entry` (any language). */
export async function chooseFromUserMenu(page: Page, entry: string) {
  await page.getByTestId('user-menu').click();
  const item = page.getByRole('menuitem', { name: new RegExp(`^${entry}`) });
  await expect(item).toBeVisible();
  await item.click();
}

/** Entries by their text in English or Hebrew, for tests that switch language on the way. */
export const USER_MENU = {
  switchLanguage: '(Switch Language|החלף שפה)',
  theme: '(Theme|ערכת נושא)',
  logout: '(Logout|התנתק)',
} as const;
