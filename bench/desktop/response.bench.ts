// The 20 MB JSON response inside the desktop program (WebKitGTK, native fetch) beside Chromium
// (the web build, the browser's fetch): from the response head to the body painted, each against
// its own engine's JSON.parse + JSON.stringify(…, 2) of the body. The page-side clocks are those
// of bench/ui/response.bench.ts; in the desktop program they run as the probe's page script.
import { chromium, expect, test } from "@playwright/test";
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { chromiumFlags, chromiumPath } from "../../e2e/harness/chromiumFlags";
import { base } from "../../e2e/tests/accountSupport";
import {
  benchAccount,
  saveDocument,
  signInContext,
} from "../ui/support/account";
import { startBodyPeer, type BodyPeer } from "../ui/support/largeBodies";
import { requestsWorkspace } from "../ui/support/requestsWorkspace";
import { median, ms, reportRatio } from "../ui/support/report";
import {
  parseAndPrintTimes,
  waitForPanelText,
} from "../ui/support/responsePaint";

const BYTES = 20 * 1024 * 1024;
const ROUNDS = 3;
const probe = process.env.CORVANE_BENCH_DESKTOP_PROBE!;
const PRELUDE = resolve(
  import.meta.dirname,
  "../../host/tests/desktop/explorer_page_prelude.js",
);

let peer: BodyPeer;
test.beforeAll(async () => {
  peer = await startBodyPeer();
});
test.afterAll(async () => {
  await peer.stop();
});

interface Figures {
  paintMs: number[];
  parseMs: number;
}

/**
 * The probe's page script: the desktop test's prelude (signed in, on the request's route, the
 * app's server calls sent to this run's server); the host channel's answer to "fetch_send" (the
 * response head) is clocked. run() measures the yardstick on the body read
 * through the native fetch, then sends ROUNDS times and reports.
 */
function desktopScript(args: object): string {
  return `const ARGS = ${JSON.stringify(args)};
${readFileSync(PRELUDE, "utf8")}
{
  const channel = window.webkit.messageHandlers.corvane;
  const post = channel.postMessage.bind(channel);
  channel.postMessage = (message) => {
    const answer = post(message);
    if (JSON.parse(message).op === 'fetch_send') answer.then(() => { window.benchResponseHead = performance.now(); });
    return answer;
  };
}
const waitForPanelText = ${waitForPanelText};
const parseAndPrintTimes = ${parseAndPrintTimes};
async function run() {
  const lines = [];
  const checks = [];
  try {
    const sendButton = () => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Send' && !b.disabled);
    for (let waited = 0; !sendButton() && waited < 600; waited++) await new Promise((r) => setTimeout(r, 100));
    const answer = await nativeGet(window.__CORVANE_HOST__, ARGS.address);
    const times = parseAndPrintTimes(new TextDecoder().decode(answer.bytes), ARGS.rounds + 1).slice(1);
    lines.push('parse-stringify-ms ' + times.join(' '));
    for (let round = 0; round < ARGS.rounds; round++) {
      for (let waited = 0; !sendButton() && waited < 600; waited++) await new Promise((r) => setTimeout(r, 100));
      window.benchResponseHead = 0;
      const shown = waitForPanelText(ARGS.markers[round + 1], '');
      sendButton().click();
      const { head, painted } = await shown;
      checks.push({ ok: head > 0, what: 'the response head was clocked' });
      lines.push('head-to-painted-ms ' + (painted - head));
    }
  } catch (error) {
    checks.push({ ok: false, what: 'the bench page script ran: ' + (error?.message ?? error) });
  }
  report({ checks, lines });
}
`;
}

async function desktopFigures(
  account: { accessToken: string; cookieToken: string },
  requestId: string,
): Promise<Figures> {
  const scratch = mkdtempSync(
    join(tmpdir(), "corvane-bench-desktop-response-"),
  );
  try {
    const script = join(scratch, "page.js");
    writeFileSync(
      script,
      desktopScript({
        api: base(),
        ...account,
        requestId,
        address: peer.url("json", BYTES),
        rounds: ROUNDS,
        // The yardstick's read first, then one answer per Send.
        markers: peer.nextMarkers(ROUNDS + 1),
      }),
    );
    const output = await new Promise<string>((resolve, reject) => {
      let seen = "";
      const program = spawn(probe, ["--page-script", script], {
        env: {
          ...process.env,
          XDG_DATA_HOME: join(scratch, "data"),
          XDG_CACHE_HOME: join(scratch, "cache"),
          // Several sends of 20 MB take longer than the probe's usual bound.
          CORVANE_PROBE_SECONDS: "900",
        },
        stdio: ["ignore", "pipe", "inherit"],
      });
      program.stdout!.on("data", (chunk: Buffer) => (seen += chunk));
      program.once("exit", (code) =>
        code === 0
          ? resolve(seen)
          : reject(new Error(`the desktop probe failed (${code}):\n${seen}`)),
      );
    });
    // One line per figure: "key value" or "key value value …".
    const numbers = (key: string) =>
      [...output.matchAll(new RegExp(`^${key} (.*)$`, "gm"))].flatMap((match) =>
        match[1].split(" ").map(Number),
      );
    return {
      paintMs: numbers("head-to-painted-ms"),
      parseMs: median(numbers("parse-stringify-ms")),
    };
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

async function chromiumFigures(
  account: { accessToken: string; cookieToken: string },
  requestId: string,
): Promise<Figures> {
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: chromiumFlags,
  });
  try {
    const page = await browser.newPage({
      viewport: { width: 1280, height: 800 },
    });
    await signInContext(page, account);
    await page.goto(`${base()}/api-explorer/request/${requestId}`);
    const send = page.getByRole("button", { name: "Send", exact: true });
    await expect(send).toBeEnabled({ timeout: 60_000 });
    const address = peer.url("json", BYTES);
    const parse = (await page.evaluate(
      `fetch(${JSON.stringify(address)}).then((answer) => answer.text()).then((text) => (${parseAndPrintTimes})(text, ${ROUNDS + 1}))`,
    )) as number[];
    const paintMs: number[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      await page.evaluate(() => performance.clearResourceTimings());
      const shown = page.evaluate(
        `(${waitForPanelText})(${JSON.stringify(peer.nextMarker())}, ${JSON.stringify(address)})`,
      ) as Promise<{ head: number; painted: number }>;
      await send.click();
      const { head, painted } = await shown;
      paintMs.push(painted - head);
    }
    return { paintMs, parseMs: median(parse.slice(1)) };
  } finally {
    await browser.close();
  }
}

test("20 MB JSON response, head to painted: desktop program beside Chromium", async ({
  request,
}) => {
  const { workspace, ids } = requestsWorkspace([
    { name: "JSON 20 MB", url: peer.url("json", BYTES) },
  ]);
  const account = await benchAccount(request);
  await saveDocument(request, account, workspace);
  const desktop = await desktopFigures(account, ids["JSON 20 MB"]);
  const browser = await chromiumFigures(account, ids["JSON 20 MB"]);
  for (const [name, figures] of [
    ["desktop (WebKitGTK)", desktop],
    ["chromium", browser],
  ] as const) {
    console.log(
      `  ${name}: head to painted ${figures.paintMs.map(ms).join(", ")}; parse + stringify ${ms(figures.parseMs)}`,
    );
    reportRatio(
      `20 MB JSON in ${name}, head to painted vs parse + stringify`,
      figures.parseMs,
      median(figures.paintMs),
      2,
    );
  }
});
