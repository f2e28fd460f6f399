import { expect, test } from '@playwright/test';
import {
  base,
  createAccount,
  localDatabaseCounts,
  newIdentity,
  signInThroughPage,
  signupCode,
} from './accountSupport';
import { expectOpenRequest, saveWorkspaceOverApi, wireRequest } from './explorerSupport';
import { chooseFromUserMenu, USER_MENU } from './headerSupport';

test('sign up with the e-mailed code, stay signed in across a reload, sign out to an empty local database', async ({
  page,
}) => {
  const me = newIdentity('signup');
  await page.goto(`${base()}/signup`);
  await page.getByLabel('Full name').fill(me.name);
  await page.getByLabel('Email').fill(me.email);
  await page.getByLabel('Password', { exact: true }).fill(me.password);
  await page.getByLabel('Confirm password').fill(me.password);
  await page.getByRole('button', { name: 'Create account' }).click();

  await expect(page.getByText(`We emailed a 6-digit code to ${me.email}.`)).toBeVisible();
  await page.getByLabel('Verification code').fill(await signupCode(me.email));
  await page.getByRole('button', { name: 'Verify & continue' }).click();

  await expect(page).toHaveURL(`${base()}/api-explorer`);
  await expect(page.getByTestId('workspace-screen')).toBeVisible();
  await expect(page.getByText('Select a request from the sidebar')).toBeVisible();
  expect(await page.evaluate(() => (window as { dataLayer?: unknown[] }).dataLayer)).toContainEqual({
    event: 'Signup',
  });

  await page.reload();
  await expect(page.getByTestId('workspace-screen')).toBeVisible();
  await expect(page).toHaveURL(`${base()}/api-explorer`);

  await chooseFromUserMenu(page, USER_MENU.logout);
  await expect(page).toHaveURL(`${base()}/login`);
  await expect(page.getByRole('heading', { name: 'Sign In' })).toBeVisible();
  const stored = await page.evaluate(() => [
    localStorage.getItem('access_token'),
    localStorage.getItem('login_cookie_token'),
  ]);
  expect(stored).toEqual([null, null]);
  const counts = await localDatabaseCounts(page);
  expect(Object.keys(counts)).toHaveLength(7);
  expect(Object.values(counts).every((n) => n === 0)).toBe(true);
});

test('a signed-out visit saves exactly the refused address and returns there after sign-in', async ({
  page,
  request,
}) => {
  const me = await createAccount(request);
  // The address names a stored request: the explorer sends an unknown one back to /api-explorer.
  await saveWorkspaceOverApi(request, me, {
    collections: [
      {
        id: 'c-1',
        name: 'Kept',
        auth: null,
        variables: [],
        folders: [],
        requests: [wireRequest('abc', 'Return here')],
      },
    ],
  });
  await page.goto(`${base()}/api-explorer/request/abc?tab=1`);
  await expect(page).toHaveURL(`${base()}/login`);
  expect(await page.evaluate(() => sessionStorage.getItem('post_login_redirect'))).toBe(
    '/api-explorer/request/abc?tab=1',
  );

  await signInThroughPage(page, me.email, me.password);
  await expect(page).toHaveURL(`${base()}/api-explorer/request/abc?tab=1`);
  await expectOpenRequest(page, 'GET', 'Return here');
  expect(await page.evaluate(() => sessionStorage.getItem('post_login_redirect'))).toBeNull();
});

test('a wrong password shows the fixed message and keeps the form usable', async ({ page, request }) => {
  const me = await createAccount(request);
  await page.goto(`${base()}/login`);
  await signInThroughPage(page, me.email, 'not-the-password');
  await expect(page.getByText('Invalid credentials. Please try again.')).toBeVisible();
  await expect(page).toHaveURL(`${base()}/login`);
  await expect(page.getByRole('button', { name: 'Sign In', exact: true })).toBeEnabled();
});

test('empty fields show "Invalid input" and send nothing', async ({ page }) => {
  const calls: string[] = [];
  page.on('request', (r) => calls.push(r.url()));
  await page.goto(`${base()}/login`);
  await page.getByRole('button', { name: 'Sign In', exact: true }).click();
  await expect(page.getByText('Invalid input')).toHaveCount(2);
  const username = page.getByLabel('Username');
  expect(await username.getAttribute('autocapitalize')).toBe('off');
  expect(await username.getAttribute('autocorrect')).toBe('off');
  expect(await username.getAttribute('spellcheck')).toBe('false');
  expect(calls.filter((url) => url.endsWith('/v7/signin'))).toEqual([]);
});

test('an unknown path shows the 404 screen without a session check', async ({ page }) => {
  const serverCalls: string[] = [];
  page.on('request', (r) => {
    if (r.url().includes('/v7/')) serverCalls.push(r.url());
  });
  // A stored token would make any session check call the server.
  await page.goto(`${base()}/nothing-here`);
  await page.evaluate(() => localStorage.setItem('login_cookie_token', 'some-token'));
  await page.reload();
  await expect(page.getByText('Page not found')).toBeVisible();
  await expect(page.getByText('404', { exact: true })).toBeVisible();
  expect(serverCalls).toEqual([]);
  await page.getByRole('button', { name: 'Go home' }).click();
  await expect(page).toHaveURL(`${base()}/login`);
});

test('a development build carries the development title and icon', async ({ page }) => {
  await page.goto(`${base()}/login`);
  await expect(page).toHaveTitle('Corvane Dev');
  expect(await page.locator('link[rel="icon"]').getAttribute('href')).toBe('/logo-dev.svg');
  expect(await page.locator('script[src*="googletagmanager"]').count()).toBe(0);
});
