// The API Explorer page for end-to-end tests: a signed-in page, a workspace seeded over the API,
// and reads of the app's local database.
import { expect, type APIRequestContext, type Page } from '@playwright/test';
import { applicationId, base, createAccount, signInThroughPage } from './accountSupport';

/** A fresh account, signed in through the sign-in page; the explorer is on show. */
export async function signedInExplorer(page: Page, request: APIRequestContext) {
  const me = await createAccount(request);
  await page.goto(`${base()}/login`);
  await signInThroughPage(page, me.email, me.password);
  await expect(page).toHaveURL(`${base()}/api-explorer`);
  await expect(page.getByTestId('workspace-screen')).toBeVisible();
  return me;
}

async function saveUserSet(request: APIRequestContext, token: string | null, workspace: object) {
  const saved = await request.post(`${base()}/v7/save_user_set`, {
    headers: { 'Application-Id': applicationId, Authorization: `Bearer ${token}` },
    data: { payload: { workspace, dashboard: {} } },
  });
  expect(saved.ok()).toBe(true);
}

/** Replaces the signed-in page's workspace document on the server. */
export async function saveWorkspaceDocument(page: Page, request: APIRequestContext, workspace: object) {
  await saveUserSet(request, await page.evaluate(() => localStorage.getItem('access_token')), workspace);
}

/** A request in the server's form. */
export const wireRequest = (id: string, name: string, method = 'GET', url = '') => ({
  id,
  name,
  method,
  url,
  auth: null,
  headers: [],
  query_params: [],
  body: { type: 'none' },
  pre_script: '',
  post_script: '',
  timeout: null,
});

/** Every record of one store of the app's local database. */
export function localRecords<T = Record<string, unknown>>(
  page: Page,
  store: 'collections' | 'folders' | 'requests',
): Promise<T[]> {
  return page.evaluate(
    (name) =>
      new Promise<T[]>((resolveRecords, reject) => {
        const open = indexedDB.open('brevanto-api-explorer');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const all = db.transaction(name, 'readonly').objectStore(name).getAll();
          all.onsuccess = () => {
            db.close();
            resolveRecords(all.result as T[]);
          };
          all.onerror = () => reject(all.error);
        };
      }),
    store,
  );
}

/** Replaces a workspace document over the API alone, for an account that has not signed in yet. */
export async function saveWorkspaceOverApi(
  request: APIRequestContext,
  account: { email: string; password: string },
  workspace: object,
) {
  const headers = { 'Application-Id': applicationId };
  const signedIn = await request.post(`${base()}/v7/signin`, {
    headers,
    data: { login_name: account.email, password: account.password },
  });
  expect(signedIn.ok()).toBe(true);
  const cookieToken = (await signedIn.json()).data.login_cookie_token as string;
  const exchanged = await request.post(`${base()}/v7/login_by_cookie_token`, {
    headers: { ...headers, Authorization: cookieToken },
    data: {},
  });
  expect(exchanged.ok()).toBe(true);
  await saveUserSet(request, (await exchanged.json()).data.token as string, workspace);
}

/** The request open in the editor has this method and name. */
export async function expectOpenRequest(page: Page, method: string, name: string): Promise<void> {
  await expect(page.getByTestId('request-name')).toHaveValue(name);
  await expect(page.getByRole('combobox', { name: 'Method' })).toHaveText(method);
}
