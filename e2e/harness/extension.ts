import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { chromium, type BrowserContext, type Worker } from 'playwright-core';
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
