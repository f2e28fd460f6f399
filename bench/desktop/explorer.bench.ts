// The desktop program against Chromium --app with the API Explorer open on a workspace of 1,000
// requests, for a returning user (the session stored, the local database empty): total PSS of
// every process of each once settled, and the time from start until the explorer's tree shows.
import { chromium as playwright, test } from "@playwright/test";
import { spawn, type ChildProcess } from "node:child_process";
import {
  existsSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  benchAccount,
  saveDocument,
  type BenchAccount,
} from "../ui/support/account";
import {
  generatedWorkspace,
  requestCount,
} from "../ui/support/generatedWorkspace";
import { reportRatio } from "../ui/support/report";

const SHAPE = {
  collections: 10,
  foldersPerCollection: 10,
  requestsPerFolder: 10,
};
const settleMs = Number(process.env.CORVANE_BENCH_SETTLE_SECONDS ?? 10) * 1000;
const probe = process.env.CORVANE_BENCH_DESKTOP_PROBE!;
const base = () => process.env.CORVANE_E2E_URL!;
// The flags of the sign-in page figure in bench/desktop/run, so both figures compare alike.
const CHROMIUM_FLAGS = [
  "--no-first-run",
  "--no-sandbox",
  "--no-default-browser-check",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--remote-debugging-port=0",
];

interface Figures {
  pssMb: number;
  interactiveMs: number;
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

function children(pid: number): number[] {
  const found: number[] = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // The parent is the fourth field, after the name in parentheses (which may hold spaces).
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      if (Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) === pid)
        found.push(Number(entry));
    } catch {
      // The process ended while the table was read.
    }
  }
  return found.flatMap((child) => [child, ...children(child)]);
}

/** Proportional set size of a process and all its descendants, in MB. */
function pssMb(pid: number): number {
  let kb = 0;
  for (const each of [pid, ...children(pid)]) {
    try {
      kb += Number(
        /^Pss:\s+(\d+)/m.exec(
          readFileSync(`/proc/${each}/smaps_rollup`, "utf8"),
        )?.[1] ?? 0,
      );
    } catch {
      // Ended in between.
    }
  }
  return Math.round(kb / 1024);
}

async function stop(child: ChildProcess) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exited = new Promise((done) => child.once("exit", done));
  child.kill("SIGTERM");
  await Promise.race([exited, sleep(5000).then(() => child.kill("SIGKILL"))]);
}

async function desktopFigures(account: BenchAccount): Promise<Figures> {
  const data = mkdtempSync(join(tmpdir(), "corvane-bench-desktop-"));
  const env = {
    ...process.env,
    XDG_DATA_HOME: join(data, "data"),
    XDG_CACHE_HOME: join(data, "cache"),
  };
  const started = Date.now();
  const program = spawn(
    probe,
    ["--explorer", account.accessToken, account.cookieToken],
    {
      env,
      stdio: ["ignore", "pipe", "inherit"],
    },
  );
  try {
    const interactiveAt = await new Promise<number>((resolve, reject) => {
      let seen = "";
      program.stdout!.on("data", (chunk: Buffer) => {
        seen += chunk.toString();
        const at = /explorer-interactive-epoch-ms (\d+)/.exec(seen);
        if (at) resolve(Number(at[1]));
      });
      program.once("exit", (code) =>
        reject(new Error(`the desktop probe ended (${code}): ${seen}`)),
      );
    });
    await sleep(settleMs);
    return {
      pssMb: pssMb(program.pid!),
      interactiveMs: interactiveAt - started,
    };
  } finally {
    await stop(program);
    rmSync(data, {
      recursive: true,
      force: true,
      maxRetries: 10,
      retryDelay: 100,
    });
  }
}

/** Chromium --app at the web app's address; resolves once its DevTools endpoint answers. */
async function startChromium(profile: string, path: string) {
  rmSync(join(profile, "DevToolsActivePort"), { force: true });
  const program = spawn(
    "chromium",
    [`--app=${base()}${path}`, `--user-data-dir=${profile}`, ...CHROMIUM_FLAGS],
    {
      stdio: "ignore",
    },
  );
  while (!existsSync(join(profile, "DevToolsActivePort"))) {
    if (program.exitCode !== null) throw new Error("chromium ended at start");
    await sleep(20);
  }
  const port = readFileSync(join(profile, "DevToolsActivePort"), "utf8").split(
    "\n",
  )[0];
  const browser = await playwright.connectOverCDP(`http://127.0.0.1:${port}`);
  const page =
    browser.contexts()[0].pages()[0] ??
    (await browser.contexts()[0].waitForEvent("page"));
  return { program, browser, page };
}

async function chromiumFigures(account: BenchAccount): Promise<Figures> {
  const profile = mkdtempSync(join(tmpdir(), "corvane-bench-chromium-"));
  try {
    // An earlier visit leaves the session in the profile's local storage.
    const first = await startChromium(profile, "/login");
    await first.page.waitForLoadState();
    await first.page.evaluate(
      ([access, cookie]) => {
        localStorage.setItem("access_token", access);
        localStorage.setItem("login_cookie_token", cookie);
      },
      [account.accessToken, account.cookieToken],
    );
    // An orderly close, so the profile is written out (closing a CDP connection only detaches).
    const exited = new Promise((done) => first.program.once("exit", done));
    const session = await first.browser.newBrowserCDPSession();
    await session.send("Browser.close").catch(() => {});
    await exited;

    const started = Date.now();
    const { program, browser, page } = await startChromium(profile, "/");
    try {
      // The same signal the desktop probe gives: the first frame after the tree's first row exists.
      const { at, late } = await page.evaluate(
        () =>
          new Promise<{ at: number; late: boolean }>((resolve) => {
            const row = () => document.querySelector('[role="treeitem"]');
            const late = row() !== null;
            const done = () =>
              requestAnimationFrame(() => resolve({ at: Date.now(), late }));
            if (row()) return done();
            const watch = new MutationObserver(
              () => row() && (watch.disconnect(), done()),
            );
            watch.observe(document, { childList: true, subtree: true });
          }),
      );
      if (late)
        console.log(
          "note: the tree was already there when the bench looked; the chromium time is an upper bound",
        );
      await sleep(settleMs);
      const figures = {
        pssMb: pssMb(program.pid!),
        interactiveMs: at - started,
      };
      await browser.close();
      return figures;
    } finally {
      await stop(program);
    }
  } finally {
    rmSync(profile, {
      recursive: true,
      force: true,
      maxRetries: 10,
      retryDelay: 100,
    });
  }
}

const mb = (value: number) => `${value} MB`;

test(`explorer open on a ${requestCount(SHAPE)}-request workspace`, async ({
  request,
}) => {
  const account = await benchAccount(request);
  await saveDocument(request, account, generatedWorkspace(SHAPE));
  const desktop = await desktopFigures(account);
  const chromium = await chromiumFigures(account);
  reportRatio(
    "explorer open, PSS of all processes (chromium --app vs desktop)",
    chromium.pssMb,
    desktop.pssMb,
    0.5,
    mb,
  );
  reportRatio(
    "start to explorer interactive (chromium --app vs desktop)",
    chromium.interactiveMs,
    desktop.interactiveMs,
    1.0,
  );
});
