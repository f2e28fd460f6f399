// Page load with the recorder installed (idle, then recording) against the same Chromium without
// it, and the server's time per record for an upload of 5,000 records against one of 500.
import { expect, test } from "@playwright/test";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium, type Page } from "playwright-core";
import {
  buildExtension,
  launchWithExtension,
} from "../../e2e/harness/extension";
import { chromiumFlags, chromiumPath } from "../../e2e/harness/chromiumFlags";
import { freePort } from "../../e2e/harness/freePort";
import { startServer } from "../../e2e/harness/server";
import { startSmtpSink } from "../../e2e/harness/smtpSink";
import { SITE_HOST_RULES, startTestSite } from "../../e2e/harness/testSite";
import { applicationId } from "../../e2e/tests/recorderSupport";
import { signupCode } from "../../e2e/tests/accountSupport";

declare const chrome: any;

const ROUNDS = 7;
const FETCHES = 200;

const median = (values: number[]) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** Milliseconds from navigation start until the page's 200 fetches and assets are done. */
async function loadTime(page: Page, url: string): Promise<number> {
  await page.goto(url);
  return page.evaluate(async (count: number) => {
    await (window as any).shop.many(count);
    return performance.now();
  }, FETCHES);
}

/**
 * Median load times of the same page in each browser, the browsers taking turns round by round
 * (in a rotating order), so that a busy machine slows them all alike.
 */
async function interleavedLoadTimes(
  pages: Page[],
  url: string,
): Promise<number[]> {
  const times: number[][] = pages.map(() => []);
  for (let round = 0; round <= ROUNDS; round++) {
    for (let turn = 0; turn < pages.length; turn++) {
      const which = (round + turn) % pages.length;
      const elapsed = await loadTime(pages[which], url);
      // The first round warms caches and the worker.
      if (round > 0) times[which].push(elapsed);
    }
  }
  return times.map(median);
}

test("page load with the recorder, idle and recording, against none", async () => {
  const site = await startTestSite();
  const page = site.url("shop.test");
  const plainDir = mkdtempSync(join(tmpdir(), "corvane-bench-plain-"));
  const plain = await chromium.launchPersistentContext(plainDir, {
    executablePath: chromiumPath,
    headless: false,
    // The same flags as the browser with the extension, so the ratio is the extension's alone.
    args: [
      "--headless=new",
      ...chromiumFlags,
      `--host-resolver-rules=${SITE_HOST_RULES}`,
    ],
  });
  const extensionDir = buildExtension("http://127.0.0.1:9/v7");
  const idleBrowser = await launchWithExtension(extensionDir, SITE_HOST_RULES);
  const recordingBrowser = await launchWithExtension(
    extensionDir,
    SITE_HOST_RULES,
  );
  const extensionPage = await recordingBrowser.context.newPage();
  await extensionPage.goto(
    `chrome-extension://${recordingBrowser.extensionId}/src/popup/popup.html`,
  );
  // Recording without a server: the settings a start would store, written directly.
  await extensionPage.evaluate(() =>
    chrome.storage.local.set({
      isRecording: true,
      hostFilter: "shop.test",
      currentRecordingTabId: null,
    }),
  );

  const [without, idle, recording] = await interleavedLoadTimes(
    [
      await plain.newPage(),
      await idleBrowser.context.newPage(),
      await recordingBrowser.context.newPage(),
    ],
    page,
  );
  // The last completions reach the worker just after the page has seen them.
  await expect
    .poll(() =>
      extensionPage.evaluate(async () => {
        const preview = await chrome.runtime.sendMessage({
          type: "GET_PREVIEW",
        });
        return preview.records.filter(
          (r: any) => new URL(r.url).pathname === "/api/items",
        ).length;
      }),
    )
    .toBe(FETCHES * (ROUNDS + 1));

  console.log(
    `page with ${FETCHES} fetches: without ${without.toFixed(1)} ms, idle ${idle.toFixed(1)} ms, recording ${recording.toFixed(1)} ms`,
  );
  console.log(
    `ratio idle/without ${(idle / without).toFixed(3)} (goal <= 1.05), recording/without ${(recording / without).toFixed(3)} (goal <= 1.15)`,
  );
  console.log(`captured all ${FETCHES * (ROUNDS + 1)} fetches while recording`);

  await plain.close();
  rmSync(plainDir, { recursive: true, force: true });
  await idleBrowser.close();
  await recordingBrowser.close();
  rmSync(extensionDir, { recursive: true, force: true });
  await site.stop();
});

test("server time per record: an upload of 5,000 records against one of 500", async () => {
  const mail = await startSmtpSink();
  process.env.CORVANE_E2E_MAIL_DIR = mail.mailDir;
  const webRoot = mkdtempSync(join(tmpdir(), "corvane-bench-web-"));
  const server = await startServer(await freePort(), webRoot, [
    "--smtp-url",
    mail.url,
  ]);
  const call = async (path: string, body: unknown, token = "") => {
    const headers: Record<string, string> = {
      "Application-Id": applicationId,
      "Content-Type": "application/json",
    };
    if (token) headers.Authorization = token;
    const response = await fetch(`${server.url}/v7${path}`, {
      method: "POST",
      headers,
      body: JSON.stringify(body),
    });
    return (await response.json()) as any;
  };
  const identity = {
    name: "Bench User",
    email: "bench@example.com",
    password: "bench-password-1",
  };
  const started = await call("/email_signup_start", identity);
  await call("/email_signup_confirm", {
    challenge_id: started.data.challenge_id,
    pin: await signupCode(identity.email),
  });
  const token = (
    await call("/signin", {
      login_name: identity.email,
      password: identity.password,
    })
  ).data.token;

  const recording = (count: number) => ({
    session_id: `rec_${count}`,
    collection_name: `Bench ${count}`,
    create_environment: true,
    host_filter: [],
    reason: "manual_stop",
    started_at: null,
    ended_at: new Date().toISOString(),
    source: "chrome_extension",
    records: Array.from({ length: count }, (_, i) => ({
      session_id: `rec_${count}`,
      method: i % 3 === 0 ? "POST" : "GET",
      url: `https://api${i % 5}.shop.test/api/items/${i}?page=${i % 17}`,
      type: "xmlhttprequest",
      status: 200,
      tab_id: 1,
      frame_id: 0,
      request_id: String(i),
      timestamp: 1_700_000_000_000 + i,
      source: "chrome_extension",
      headers: [
        { name: "Content-Type", value: "application/json" },
        { name: "X-Request", value: String(i) },
      ],
      body:
        i % 3 === 0
          ? {
              type: "raw",
              text: JSON.stringify({ item: i, note: "x".repeat(64) }),
            }
          : null,
    })),
  });
  const perRecord = async (count: number) => {
    const times: number[] = [];
    for (let round = 0; round < 5; round++) {
      const body = recording(count);
      const start = performance.now();
      const answer = await call("/send_record", body, token);
      times.push((performance.now() - start) / count);
      expect(answer.code).toBe(0);
    }
    return median(times);
  };
  const small = await perRecord(500);
  const large = await perRecord(5000);
  console.log(
    `send_record: ${(small * 1000).toFixed(1)} µs per record at 500, ${(large * 1000).toFixed(1)} µs at 5,000`,
  );
  console.log(
    `ratio 5,000/500 per record ${(large / small).toFixed(3)} (goal <= 1.2)`,
  );

  await server.stop();
  await mail.stop();
  rmSync(webRoot, { recursive: true, force: true });
});
