import { expect, test } from '@playwright/test';
import { GOOGLE_USER_EMAIL } from '../harness/oidcProvider';

const base = () => process.env.CORVANE_E2E_URL!;

// The server brokers the sign-in with a real OpenID Connect provider on loopback, which stands in
// for Google: the browser goes there and back through /auth/google/callback.
test('Google sign-in in the browser lands in the explorer and survives a reload', async ({
  page,
  request,
}) => {
  await page.goto(`${base()}/login`);
  await page.getByRole('button', { name: 'Continue with Google' }).click();
  await expect(page).toHaveURL(`${base()}/api-explorer`, { timeout: 20_000 });

  const token = await page.evaluate(() => localStorage.getItem('access_token'));
  expect(token).toBeTruthy();
  const profile = await request.get(`${base()}/v7/profile`, {
    headers: { Authorization: `Bearer ${token}`, 'Application-Id': 'CRVN0LOC-AL00-BLD0-DEV0-000000000001' },
  });
  expect((await profile.json()).data.email).toBe(GOOGLE_USER_EMAIL);

  await page.reload();
  await expect(page).toHaveURL(`${base()}/api-explorer`);
});
