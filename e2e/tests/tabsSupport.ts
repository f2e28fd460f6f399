// The tab strip's and the palette's end-to-end support: workspace documents in the server's
// form, the explorer opened on one, and reads of what the page stored and the server holds.
import { expect, type APIRequestContext, type Locator, type Page } from '@playwright/test';
import { applicationId, base } from './accountSupport';
import { saveWorkspaceDocument, signedInExplorer } from './explorerSupport';
import { chooseFromUserMenu, USER_MENU } from './headerSupport';

export const wireFolder = (id: string, name: string, requests: object[], folders: object[] = []) => ({
  id,
  name,
  auth: null,
  folders,
  requests,
});

export const wireCollection = (id: string, name: string, folders: object[], requests: object[] = []) => ({
  id,
  name,
  auth: null,
  variables: [],
  folders,
  requests,
});

/** Signed in with the workspace loaded from the server, at the window size the desktop opens. */
export async function explorerWith(page: Page, request: APIRequestContext, workspace: object) {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  await saveWorkspaceDocument(page, request, workspace);
  await reopen(page, page.url());
}

/** Loads the page afresh, as a reload or a link does, and waits for the session restore. */
export async function reopen(page: Page, url: string) {
  await page.goto(url);
  // The restore loads the workspace document first, which is slow on a busy machine.
  await expect(page.getByRole('treeitem').first()).toBeVisible({ timeout: 30_000 });
}

export const strip = (page: Page): Locator => page.getByRole('tablist', { name: 'Open requests' });

/** The names of the open tabs, in the strip's order. */
export const tabNames = (page: Page): Promise<string[]> =>
  strip(page)
    .getByRole('tab')
    .evaluateAll((tabs) => tabs.map((tab) => tab.getAttribute('aria-label') ?? ''));

export const tab = (page: Page, name: string): Locator => strip(page).getByRole('tab', { name, exact: true });

/** The tab layout the page last stored, as the app's local database holds it. */
export function storedTabs(
  page: Page,
): Promise<{ openTabIds: string[]; activeTabId: string | null; pinnedTabIds?: string[] } | undefined> {
  return page.evaluate(
    () =>
      new Promise((resolveState, reject) => {
        const open = indexedDB.open('brevanto-api-explorer');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const read = db.transaction('ui_state', 'readonly').objectStore('ui_state').get('tabs_state');
          read.onsuccess = () => {
            db.close();
            resolveState(read.result);
          };
          read.onerror = () => reject(read.error);
        };
      }),
  );
}

interface ServerRequest {
  id: string;
  name: string;
  url: string;
}
interface ServerFolder {
  requests?: ServerRequest[];
  folders?: ServerFolder[];
}

/** Every request in the workspace document the server holds now. */
export async function serverRequests(page: Page, request: APIRequestContext): Promise<ServerRequest[]> {
  const token = await page.evaluate(() => localStorage.getItem('access_token'));
  const answer = await request.get(`${base()}/v7/get_user_set`, {
    headers: { 'Application-Id': applicationId, Authorization: `Bearer ${token}` },
  });
  expect(answer.ok()).toBe(true);
  const all = (node: ServerFolder): ServerRequest[] => [
    ...(node.requests ?? []),
    ...(node.folders ?? []).flatMap(all),
  ];
  return ((await answer.json()).data.workspace.collections ?? []).flatMap(all);
}

/** Light, dark and Hebrew (light), each shot taken by `shoot` with the look's name. */
export async function screenshotInEachLook(page: Page, shoot: (look: string) => Promise<void>) {
  await shoot('light');
  await chooseFromUserMenu(page, USER_MENU.theme);
  await shoot('dark');
  await chooseFromUserMenu(page, USER_MENU.theme);
  await chooseFromUserMenu(page, USER_MENU.switchLanguage);
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  await shoot('hebrew');
}
