import { expect, test } from '@playwright/test';

const base = () => process.env.CORVANE_E2E_URL!;

test('the server answers health and serves the web app, which renders in Chromium', async ({
  page,
  request,
}) => {
  const health = await request.get(`${base()}/v7/health`);
  expect(await health.json()).toMatchObject({ code: 0, msg: 'ok', http_code: 200 });

  await page.goto(`${base()}/`);
  await expect(page.getByRole('heading', { name: 'Sign In' })).toBeVisible();
  await expect(page).toHaveTitle('Corvane Dev');
});

test('client-side routes load the app shell', async ({ request }) => {
  const response = await request.get(`${base()}/api-explorer/request/x`);
  expect(response.status()).toBe(200);
  expect(await response.text()).toContain('<div id="root"></div>');
});
