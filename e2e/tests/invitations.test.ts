import { expect, test, type Browser, type Page } from '@playwright/test';
import { resolve } from 'node:path';
import { base, createAccount, newIdentity, signInThroughPage, signupCode } from './accountSupport';
import { saveWorkspaceDocument, signedInExplorer } from './explorerSupport';
import { chooseFromUserMenu } from './headerSupport';

// Invitations end to end with two accounts in two browser contexts, against the real server.

const screenshots = resolve(import.meta.dirname, '..', 'artifacts', 'header');
const JOIN_ERROR = "We couldn't process this invite. It may be invalid or expired.";
const INVITED = "You're invited to a workspace. Sign in to join.";

const TEAM_WORKSPACE = {
  name: 'Team',
  collections: [
    { id: 'c-team', name: 'Team Collection', auth: null, variables: [], folders: [], requests: [] },
  ],
  environments: [],
};

/** The owner's invite panel: invites into the seat and returns the link shown. */
async function inviteIntoSeat(page: Page, seat: number) {
  await chooseFromUserMenu(page, 'Invite to workspace');
  const panel = page.getByRole('presentation').filter({ hasText: 'Invite to workspace' });
  const row = panel.getByTestId(`seat-${seat - 1}`);
  await expect(row).toContainText('Empty seat');
  await expect(row).toContainText(`Seat ${seat}`);
  await row.getByRole('button', { name: 'Invite' }).click();
  const link = panel.getByRole('textbox', { name: 'Invite link' });
  await expect(link).toHaveValue(new RegExp(`^${base()}/join-workspace/[0-9a-f]+$`));
  await expect(panel.getByTestId('invite-qr')).toBeVisible();
  return { panel, link: await link.inputValue() };
}

async function signedOutPage(browser: Browser) {
  const context = await browser.newContext();
  return { context, page: await context.newPage() };
}

async function expectTeamWorkspace(page: Page) {
  await expect(page).toHaveURL(`${base()}/api-explorer`, { timeout: 20_000 });
  await expect(page.getByText('Team Collection')).toBeVisible({ timeout: 20_000 });
}

test('an owner invites into seat 2; the invitee signs in from the link and lands in the shared workspace', async ({
  page,
  context,
  browser,
  request,
}) => {
  // Three browser contexts and four sign-ins.
  test.slow();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.setViewportSize({ width: 1280, height: 800 });
  const owner = await signedInExplorer(page, request);
  await saveWorkspaceDocument(page, request, TEAM_WORKSPACE);
  await page.reload();
  await expect(page.getByText('Team Collection')).toBeVisible({ timeout: 20_000 });

  const { panel, link } = await inviteIntoSeat(page, 2);
  await expect(panel.getByTestId('seat-0')).toContainText(`${owner.name} (You)`);
  const copy = panel.getByRole('button', { name: 'Copy' });
  await copy.click();
  await expect(page.getByRole('tooltip', { name: 'Copied!' })).toBeVisible();
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(link);
  await page.mouse.move(0, 0);
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'invite-panel-light.png') });
  await page.keyboard.press('Escape');

  // The owner opening their own link stays in their workspace and leaves the link usable.
  await page.goto(link);
  await expectTeamWorkspace(page);

  // A signed-out second browser: the invitation notice, sign-in, and back to the join.
  const invitee = await createAccount(request, newIdentity('invitee'));
  const second = await signedOutPage(browser);
  await second.page.goto(link);
  await expect(second.page).toHaveURL(`${base()}/login`);
  await expect(second.page.getByText(INVITED)).toBeVisible();
  await signInThroughPage(second.page, invitee.email, invitee.password);
  await expectTeamWorkspace(second.page);
  expect(await second.page.evaluate(() => sessionStorage.getItem('pending_invite_id'))).toBeNull();

  // The owner's panel shows the member in seat 2.
  await chooseFromUserMenu(page, 'Invite to workspace');
  await expect(page.getByTestId('seat-1')).toContainText(invitee.name);
  await expect(page.getByTestId('seat-1').getByRole('button', { name: 'Invite' })).toHaveCount(0);
  await page.keyboard.press('Escape');

  // A used link, and one that never existed: the error with its two ways out.
  const third = await signedOutPage(browser);
  await signedInExplorer(third.page, request);
  for (const target of [link, `${base()}/join-workspace/not-an-invite`]) {
    await third.page.goto(target);
    await expect(third.page.getByText(JOIN_ERROR)).toBeVisible();
    await expect(third.page.getByRole('button', { name: 'Try again' })).toBeVisible();
  }
  await third.page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'join-error-light.png') });
  await third.page.getByRole('button', { name: 'Go home' }).click();
  await expect(third.page).toHaveURL(`${base()}/api-explorer`);
  await expect(third.page.getByText('Team Collection')).toHaveCount(0);
  await second.context.close();
  await third.context.close();
});

test('joining through sign-up and through Google sign-in', async ({ page, browser, request }) => {
  test.slow();
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  await saveWorkspaceDocument(page, request, TEAM_WORKSPACE);
  await page.reload();

  // Sign-up: from the sign-in page to the sign-up page, the code, and into the workspace.
  const bySignup = (await inviteIntoSeat(page, 3)).link;
  await page.keyboard.press('Escape');
  const newcomer = newIdentity('joiner');
  const signup = await signedOutPage(browser);
  await signup.page.goto(bySignup);
  await expect(signup.page.getByText(INVITED)).toBeVisible();
  await signup.page.getByRole('link', { name: 'Sign up' }).click();
  await expect(signup.page.getByText(INVITED)).toBeVisible();
  await signup.page.getByLabel('Full name').fill(newcomer.name);
  await signup.page.getByLabel('Email').fill(newcomer.email);
  await signup.page.getByLabel('Password', { exact: true }).fill(newcomer.password);
  await signup.page.getByLabel('Confirm password').fill(newcomer.password);
  await signup.page.getByRole('button', { name: 'Create account' }).click();
  await signup.page.getByLabel('Verification code').fill(await signupCode(newcomer.email));
  await signup.page.getByRole('button', { name: 'Verify & continue' }).click();
  await expectTeamWorkspace(signup.page);
  await signup.context.close();

  // Google: the invitation travels through the provider and back.
  const byGoogle = (await inviteIntoSeat(page, 4)).link;
  await page.keyboard.press('Escape');
  const google = await signedOutPage(browser);
  await google.page.goto(byGoogle);
  await expect(google.page.getByText(INVITED)).toBeVisible();
  await google.page.getByRole('button', { name: 'Continue with Google' }).click();
  await expectTeamWorkspace(google.page);
  await google.context.close();

  await chooseFromUserMenu(page, 'Invite to workspace');
  await expect(page.getByTestId('seat-2')).toContainText(newcomer.name);
  await expect(page.getByTestId('seat-3')).not.toContainText('Empty seat');
  await expect(page.getByTestId('seat-3').getByRole('button', { name: 'Invite' })).toHaveCount(0);
});

test('the join page and the invite panel in dark and in Hebrew', async ({ page, request }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await signedInExplorer(page, request);
  await page.evaluate(() => localStorage.setItem('theme-mode', 'dark'));
  await page.reload();
  await inviteIntoSeat(page, 5);
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'invite-panel-dark.png') });
  await page.keyboard.press('Escape');
  await chooseFromUserMenu(page, 'Switch Language');
  await expect(page.locator('html')).toHaveAttribute('dir', 'rtl');
  await chooseFromUserMenu(page, 'הזמנה לסביבת העבודה');
  await expect(page.getByRole('menu')).toHaveCount(0);
  await expect(page.getByTestId('seat-0')).toBeVisible();
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'invite-panel-he-dark.png') });
  await page.keyboard.press('Escape');
  // The language lives in the page, so the join page is reached without reloading it.
  await page.evaluate(() => {
    history.pushState({}, '', '/join-workspace/not-an-invite');
    dispatchEvent(new PopStateEvent('popstate'));
  });
  await expect(page.getByRole('button', { name: 'נסה שוב' })).toBeVisible();
  await page.screenshot({ animations: 'disabled', path: resolve(screenshots, 'join-error-he-dark.png') });
});
