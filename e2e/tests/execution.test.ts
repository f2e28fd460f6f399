import { expect, test, type Page } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { repoRoot, uiDir } from '../harness/paths';

// Request execution in Chromium, on a test page of its own bundled by Vite as the app bundles it:
// the send pipeline over the browser's fetch, and the post-request script runner (a real Web
// Worker running QuickJS).

interface Entry {
  level: string;
  message: string;
}
interface Output {
  entries: Entry[];
  writes: [string, string][] | null;
}

const types: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
};
let outDir: string;
let site: Server;
let siteUrl: string;
let knocks = 0;
let api: Server;
let apiUrl: string;

test.beforeAll(async () => {
  outDir = mkdtempSync(join(tmpdir(), 'corvane-sandbox-'));
  execFileSync(
    resolve(uiDir, 'node_modules', '.bin', 'vite'),
    ['build', '--config', resolve(repoRoot, 'e2e/fixtures/execution/vite.config.mjs')],
    {
      cwd: uiDir,
      env: { ...process.env, SANDBOX_OUT_DIR: outDir },
      stdio: 'inherit',
    },
  );
  site = createServer((request, response) => {
    const path = new URL(request.url ?? '/', 'http://x').pathname;
    if (path.startsWith('/knock')) {
      knocks += 1;
      return void response.writeHead(200, { 'access-control-allow-origin': '*' }).end('reached');
    }
    const file = join(outDir, path === '/' ? 'index.html' : path);
    let content: Buffer;
    try {
      content = readFileSync(file);
    } catch {
      return void response.writeHead(404).end();
    }
    response
      .writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' })
      .end(content);
  });
  await new Promise<void>((ready) => site.listen(0, '127.0.0.1', ready));
  siteUrl = `http://127.0.0.1:${(site.address() as AddressInfo).port}`;

  // A second origin: the page's requests to it are cross-origin.
  api = createServer((request, response) => {
    const cors = { 'access-control-allow-origin': '*' };
    switch (request.url) {
      case '/missing':
        return void response
          .writeHead(404, 'Not Found', { ...cors, 'content-type': 'application/json' })
          .end('{"error":"nope"}');
      case '/slow':
        return void setTimeout(() => response.writeHead(200, cors).end('late'), 3000);
      default:
        return void response.writeHead(200, { 'content-type': 'text/plain' }).end('no CORS headers');
    }
  });
  await new Promise<void>((ready) => api.listen(0, '127.0.0.1', ready));
  apiUrl = `http://127.0.0.1:${(api.address() as AddressInfo).port}`;
});

test.afterAll(async () => {
  await new Promise((done) => site.close(done));
  api.closeAllConnections();
  await new Promise((done) => api.close(done));
  rmSync(outDir, { recursive: true, force: true });
});

async function open(page: Page): Promise<void> {
  await page.goto(siteUrl);
  await expect(page.locator('body[data-ready="true"]')).toBeAttached();
}

const runScript = (page: Page, script: string, timeLimitMs = 3000, memoryLimitBytes?: number) =>
  page.evaluate(
    ([source, limit, memory]) =>
      (window as unknown as { runScript(s: string, l: number, m?: number): Promise<Output> }).runScript(
        source as string,
        limit as number,
        memory as number | undefined,
      ),
    [script, timeLimitMs, memoryLimitBytes] as const,
  );

const send = (page: Page, fields: Record<string, unknown>) =>
  page.evaluate(
    (request) =>
      (
        window as unknown as {
          send(
            r: unknown,
          ): Promise<{ record: Record<string, unknown>; environment: { variables: unknown[] } }>;
        }
      ).send(request),
    fields,
  );

test('a send shows a 404 pretty-printed and its script writes the environment', async ({ page }) => {
  await open(page);
  const { record, environment } = await send(page, {
    url: `${apiUrl}/missing`,
    postScript:
      'pm.test("is 404", () => pm.response.to.have.status(404)); env.set("seen", response.json.error);',
  });
  expect(record).toMatchObject({
    status: 404,
    statusText: 'Not Found',
    body: '{\n  "error": "nope"\n}',
    size: 16,
  });
  expect(record.logs).toMatchObject([{ level: 'log', message: '✓ is 404' }]);
  expect(environment.variables).toEqual([
    { key: 'secret', value: 'kept', enabled: true },
    { key: 'seen', value: 'nope', enabled: true },
  ]);
});

test("a server that does not allow the page's origin gives the CORS record", async ({ page }) => {
  await open(page);
  const { record } = await send(page, { url: `${apiUrl}/plain`, postScript: 'console.log("never")' });
  expect(record).toMatchObject({ status: 0, statusText: 'Blocked by CORS', duration: 0, size: 0 });
  expect(record.body).toContain('Blocked by the browser’s CORS policy.');
  expect(record.logs).toBeUndefined();
});

test('a slow head ends in the time-out record', async ({ page }) => {
  await open(page);
  const { record } = await send(page, { url: `${apiUrl}/slow`, timeout: 1 });
  expect(record).toMatchObject({ status: 0, statusText: 'Timeout', body: 'Request timed out after 1s' });
});

test('a script sees only its parameters and the language built-ins', async ({ page }) => {
  await open(page);
  const names = [
    'fetch',
    'XMLHttpRequest',
    'importScripts',
    'indexedDB',
    'localStorage',
    'sessionStorage',
    'document',
    'window',
    'self',
    'postMessage',
    'WebSocket',
    'Worker',
    'setTimeout',
    'navigator',
    'caches',
    'require',
    'process',
  ];
  const output = await runScript(
    page,
    `console.log(${names.map((n) => `typeof ${n}`).join(', ')}); console.log(typeof globalThis.postMessage, typeof Function("return this")().fetch)`,
  );
  expect(output.entries.map((e) => e.message)).toEqual([
    names.map(() => 'undefined').join(' '),
    'undefined undefined',
  ]);
});

test('escape attempts end in an error entry and reach nothing', async ({ page }) => {
  await open(page);
  const attempts = [
    `fetch("${siteUrl}/knock")`,
    `new XMLHttpRequest()`,
    `importScripts("${siteUrl}/knock.js")`,
    `indexedDB.open("brevanto-api-explorer")`,
    `localStorage.getItem("access_token")`,
    `document.cookie`,
    `postMessage({ forged: true })`,
    `globalThis.constructor.constructor("return postMessage")()("forged")`,
    `return import("${siteUrl}/knock.js")`,
  ];
  for (const attempt of attempts) {
    const output = await runScript(page, attempt);
    expect(output.entries.at(-1)?.level, attempt).toBe('error');
    expect(output.writes, attempt).toBeNull();
  }
  expect(knocks).toBe(0);
  expect(await page.evaluate(() => (window as unknown as { pageMessages: unknown[] }).pageMessages)).toEqual(
    [],
  );
});

test('an endless loop ends with one error entry at the limit while the page stays responsive', async ({
  page,
}) => {
  await open(page);
  const pending = runScript(page, 'console.log("before"); env.set("a", 1); while (true) {}', 2000);
  const tick = page.locator('#tick');
  for (let i = 1; i <= 3; i++) {
    await tick.click();
    await expect(tick).toHaveText(String(i));
  }
  const output = await pending;
  expect(output.entries.map((e) => `${e.level}:${e.message}`)).toEqual([
    'log:before',
    'error:Script stopped: it ran longer than the 2s limit',
  ]);
  expect(output.writes).toBeNull();
});

test('a memory bomb is contained', async ({ page }) => {
  await open(page);
  const output = await runScript(
    page,
    'const a = []; for (;;) a.push({ i: a.length, s: "x" + a.length })',
    10_000,
    16 * 1024 * 1024,
  );
  expect(output.entries.at(-1)?.level).toBe('error');
  expect(output.writes).toBeNull();
  await page.locator('#tick').click();
  await expect(page.locator('#tick')).toHaveText('1');
});

test('a built-in call the engine cannot interrupt is stopped by ending its worker', async ({ page }) => {
  await open(page);
  const output = await runScript(
    page,
    'const a = []; for (;;) a.push("x".repeat(1 << 24))',
    500,
    1024 * 1024 * 1024,
  );
  expect(output.entries.at(-1)).toMatchObject({ level: 'error' });
});
