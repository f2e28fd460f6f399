import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium, type BrowserContext, type Page, type Worker } from 'playwright-core';
import { chromiumFlags, chromiumPath } from './chromiumFlags';
import { repoRoot } from './paths';

const recorderDir = resolve(repoRoot, 'recorder');

/** Builds the unpacked extension for a server, as the web app is built for it (the API base is fixed at build time). */
export function buildExtension(apiUrl: string): string {
  const outDir = mkdtempSync(join(tmpdir(), 'corvane-e2e-extension-'));
  execFileSync(
    resolve(recorderDir, 'node_modules', '.bin', 'vite'),
    ['build', '--mode', 'development', '--outDir', outDir, '--emptyOutDir', '--logLevel', 'warn'],
    { cwd: recorderDir, env: { ...process.env, VITE_API_URL: apiUrl }, stdio: 'inherit' },
  );
  return outDir;
}

export interface ExtensionBrowser {
  context: BrowserContext;
  extensionId: string;
  worker(): Promise<Worker>;
  close(): Promise<void>;
}

/**
 * Chromium with the unpacked extension, in the new headless mode (which runs extensions), on a
 * fresh profile. `hostRules` maps test host names to loopback.
 */
export async function launchWithExtension(
  extensionDir: string,
  hostRules: string,
): Promise<ExtensionBrowser> {
  const userDataDir = mkdtempSync(join(tmpdir(), 'corvane-e2e-profile-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: chromiumPath,
    headless: false,
    acceptDownloads: true,
    args: [
      '--headless=new',
      ...chromiumFlags,
      `--disable-extensions-except=${extensionDir}`,
      `--load-extension=${extensionDir}`,
      `--host-resolver-rules=${hostRules}`,
    ],
  });
  const worker = async () =>
    context.serviceWorkers().find((w) => w.url().startsWith('chrome-extension://')) ??
    (await context.waitForEvent('serviceworker'));
  const extensionId = new URL((await worker()).url()).host;
  return {
    context,
    extensionId,
    worker,
    async close() {
      await context.close();
      rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

/** How long one DevTools call may take before the helper gives up instead of hanging the test. */
const DEVTOOLS_TIMEOUT_MS = 10_000;

function withinTimeout<T>(work: Promise<T>, what: string): Promise<T> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const timeout = new Promise<never>((_, reject) => {
    timer = setTimeout(
      () => reject(new Error(`${what} took longer than ${DEVTOOLS_TIMEOUT_MS} ms`)),
      DEVTOOLS_TIMEOUT_MS,
    );
  });
  return Promise.race([work, timeout]).finally(() => clearTimeout(timer));
}

/**
 * Stops the extension's service worker as the browser does an idle one, through the DevTools
 * protocol of one of the extension's own pages (whose storage partition holds the worker), and
 * waits until it has stopped. The next event or message starts a new worker.
 */
export async function stopExtensionWorker(extensionPage: Page): Promise<void> {
  const page = new URL(extensionPage.url());
  // URL's origin is "null" for chrome-extension: addresses.
  const origin = `${page.protocol}//${page.host}/`;
  const session = await extensionPage.context().newCDPSession(extensionPage);
  try {
    let running: (versionId: string) => void = () => undefined;
    const runningVersion = new Promise<string>((resolveRunning) => (running = resolveRunning));
    let stopped: () => void = () => undefined;
    const stoppedOnce = new Promise<void>((resolveStopped) => (stopped = resolveStopped));
    const seen: string[] = [];
    session.on('ServiceWorker.workerVersionUpdated', ({ versions }) => {
      for (const version of versions) {
        seen.push(`${version.scriptURL} ${version.runningStatus} ${version.status}`);
        if (!version.scriptURL.startsWith(origin)) continue;
        if (version.runningStatus === 'running') running(version.versionId);
        if (version.runningStatus === 'stopped') stopped();
      }
    });
    await withinTimeout(session.send('ServiceWorker.enable'), 'ServiceWorker.enable');
    const versionId = await withinTimeout(runningVersion, 'finding the running worker').catch((error) => {
      throw new Error(`${error.message}; versions seen: ${seen.join(', ') || 'none'}`);
    });
    await withinTimeout(session.send('ServiceWorker.stopWorker', { versionId }), 'ServiceWorker.stopWorker');
    await withinTimeout(stoppedOnce, 'the worker stopping');
  } finally {
    await session.detach().catch(() => undefined);
  }
}
