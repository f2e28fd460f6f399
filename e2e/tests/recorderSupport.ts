// The recorder's end-to-end rig: its own server (restartable on its data directory, so a test can
// stop it), the extension built for that server and loaded unpacked in Chromium, the test site,
// and an account. The popup is opened as a tab of the extension's popup page.
import { expect, type Page } from '@playwright/test';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { buildExtension, launchWithExtension, type ExtensionBrowser } from '../harness/extension';
import { freePort } from '../harness/freePort';
import { repoRoot } from '../harness/paths';
import { startServer, type RunningServer } from '../harness/server';
import { SITE_HOST_RULES, startTestSite, type TestSite } from '../harness/testSite';
import { newIdentity, signupCode } from './accountSupport';

// The extension API inside the extension's pages; this project has no types for it.
declare const chrome: any;

export const applicationId = /^VITE_APPLICATION_ID=(.*)$/m
  .exec(readFileSync(resolve(repoRoot, 'ui', '.env'), 'utf8'))![1]
  .trim();

export const artifactsDir = resolve(import.meta.dirname, '..', 'artifacts', 'recorder');

export interface RecorderRig {
  origin: string;
  site: TestSite;
  browser: ExtensionBrowser;
  popup: Page;
  account: { email: string; password: string };
  stopServer(): Promise<void>;
  startServer(): Promise<void>;
  api(path: string, body?: unknown, token?: string): Promise<{ status: number; json: any }>;
  close(): Promise<void>;
}

export async function startRig(serverArgs: string[] = []): Promise<RecorderRig> {
  const port = await freePort();
  const origin = `http://127.0.0.1:${port}`;
  const dataDir = mkdtempSync(join(tmpdir(), 'corvane-e2e-recorder-'));
  // The auth sync needs a page of the web app's origin, not the app itself.
  const webRoot = join(dataDir, 'web');
  mkdirSync(webRoot);
  writeFileSync(join(webRoot, 'index.html'), '<!doctype html><title>Corvane</title><p>Corvane</p>');
  const args = ['--smtp-url', process.env.CORVANE_E2E_SMTP_URL!, ...serverArgs];
  let server: RunningServer = await startServer(port, webRoot, args, join(dataDir, 'db'));
  const extensionDir = buildExtension(`${origin}/v7`);
  const site = await startTestSite();
  const browser = await launchWithExtension(extensionDir, SITE_HOST_RULES);
  const popup = await browser.context.newPage();

  const api = async (path: string, body?: unknown, token?: string) => {
    const headers: Record<string, string> = {
      'Application-Id': applicationId,
      'Content-Type': 'application/json',
    };
    if (token) headers.Authorization = `Bearer ${token}`;
    const response = await fetch(`${origin}/v7${path}`, {
      method: body === undefined ? 'GET' : 'POST',
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return { status: response.status, json: await response.json().catch(() => null) };
  };

  const identity = newIdentity('recorder');
  const started = await api('/email_signup_start', identity);
  const confirmed = await api('/email_signup_confirm', {
    challenge_id: started.json.data.challenge_id,
    pin: await signupCode(identity.email),
  });
  expect(confirmed.status).toBe(200);

  return {
    origin,
    site,
    browser,
    popup,
    account: identity,
    api,
    async stopServer() {
      await server.stop();
    },
    async startServer() {
      mkdirSync(join(dataDir, 'db'), { recursive: true });
      server = await startServer(port, webRoot, args, join(dataDir, 'db'));
    },
    async close() {
      await browser.close();
      await site.stop();
      await server.stop();
      rmSync(dataDir, { recursive: true, force: true });
      rmSync(extensionDir, { recursive: true, force: true });
    },
  };
}

/** Opens (or reopens) the popup, as the toolbar button would, and waits for its first refresh. */
export async function openPopup(rig: RecorderRig): Promise<Page> {
  await rig.popup.goto(`chrome-extension://${rig.browser.extensionId}/src/popup/popup.html`);
  await rig.popup.waitForSelector('body[data-ready]');
  return rig.popup;
}

/** Sends an engine message from the popup page, an extension page. */
export function engine(rig: RecorderRig, type: string, fields: Record<string, unknown> = {}) {
  return rig.popup.evaluate(
    ([messageType, extra]) => chrome.runtime.sendMessage({ type: messageType, ...extra }),
    [type, fields] as const,
  ) as Promise<any>;
}

export function stored(rig: RecorderRig): Promise<Record<string, any>> {
  return rig.popup.evaluate(() => chrome.storage.local.get(null));
}

export function badgeText(rig: RecorderRig): Promise<string> {
  return rig.popup.evaluate(() => chrome.action.getBadgeText({}));
}

/** What the running or stopped recording holds, as "METHOD host path" lines. */
export async function recordedCalls(rig: RecorderRig): Promise<string[]> {
  const preview = await engine(rig, 'GET_PREVIEW');
  return (preview.records as Array<{ method: string; url: string }>).map((record) => {
    const url = new URL(record.url);
    return `${record.method} ${url.hostname}${url.pathname}`;
  });
}
