// Accounts for end-to-end tests: codes read from the SMTP sink, accounts made through the API.
import { expect, type APIRequestContext, type Page } from '@playwright/test';
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { repoRoot } from '../harness/paths';

export const base = () => process.env.CORVANE_E2E_URL!;

export const applicationId = /^VITE_APPLICATION_ID=(.*)$/m
  .exec(readFileSync(resolve(repoRoot, 'ui', '.env'), 'utf8'))![1]
  .trim();

let counter = 0;

export function newIdentity(prefix: string) {
  counter += 1;
  const tag = `${prefix}${Date.now().toString(36)}${counter}`;
  return { name: `Test ${tag}`, email: `${tag}@example.com`, password: `pw-${tag}-long` };
}

/** The six-digit code of the last message the sink received for this address. */
export async function signupCode(email: string): Promise<string> {
  const dir = process.env.CORVANE_E2E_MAIL_DIR!;
  let code = '';
  await expect
    .poll(() => {
      const mails = readdirSync(dir)
        .filter((name) => name.endsWith('.json'))
        .map((name) => JSON.parse(readFileSync(join(dir, name), 'utf8')) as { to: string[]; text: string })
        .filter((mail) => mail.to.includes(email));
      code = /\b(\d{6})\b/.exec(mails.at(-1)?.text ?? '')?.[1] ?? '';
      return code;
    })
    .not.toBe('');
  return code;
}

/** Creates an account through the server's API, as the sign-up page would. */
export async function createAccount(request: APIRequestContext, identity = newIdentity('api')) {
  const headers = { 'Application-Id': applicationId };
  const started = await request.post(`${base()}/v7/email_signup_start`, { headers, data: identity });
  expect(started.ok()).toBe(true);
  const challengeId = (await started.json()).data.challenge_id as string;
  const confirmed = await request.post(`${base()}/v7/email_signup_confirm`, {
    headers,
    data: { challenge_id: challengeId, pin: await signupCode(identity.email) },
  });
  expect(confirmed.ok()).toBe(true);
  return identity;
}

export async function signInThroughPage(page: Page, loginName: string, password: string) {
  await page.getByLabel('Username').fill(loginName);
  await page.getByLabel('Password').fill(password);
  await page.getByRole('button', { name: 'Sign In', exact: true }).click();
}

/** Names and record counts of every object store of the app's local database. */
export function localDatabaseCounts(page: Page) {
  return page.evaluate(
    () =>
      new Promise<Record<string, number>>((resolveCounts, reject) => {
        const open = indexedDB.open('brevanto-api-explorer');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const names = [...db.objectStoreNames];
          const tx = db.transaction(names, 'readonly');
          const counts: Record<string, number> = {};
          for (const name of names) {
            const count = tx.objectStore(name).count();
            count.onsuccess = () => (counts[name] = count.result);
          }
          tx.oncomplete = () => {
            db.close();
            resolveCounts(counts);
          };
        };
      }),
  );
}
