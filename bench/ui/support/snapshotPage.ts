// The snapshot bench page, bundled with the web app's Vite and served on the server's origin,
// where the web app keeps its local store.
import type { Page } from "@playwright/test";
import { execFileSync } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { uiDir } from "../../../e2e/harness/paths";
import { base } from "../../../e2e/tests/accountSupport";
import type { SnapshotBench } from "../snapshot/main";

const PREFIX = "/bench-snapshot/";
let built: string | null = null;

function buildPage(): string {
  built ??= mkdtempSync(join(tmpdir(), "corvane-bench-snapshot-"));
  execFileSync(
    resolve(uiDir, "node_modules", ".bin", "vite"),
    [
      "build",
      "--config",
      resolve(import.meta.dirname, "..", "snapshot", "vite.config.mjs"),
    ],
    {
      cwd: uiDir,
      env: { ...process.env, SNAPSHOT_OUT_DIR: built },
      stdio: "inherit",
    },
  );
  return built;
}

/** Opens the page; `snapshotBench` on its window is the bench's handle. */
export async function openSnapshotPage(page: Page) {
  const outDir = built ?? buildPage();
  await page.route(`${base()}${PREFIX}**`, (route) =>
    route.fulfill({
      path: join(
        outDir,
        new URL(route.request().url()).pathname.slice(PREFIX.length),
      ),
    }),
  );
  await page.goto(`${base()}${PREFIX}index.html`);
  await page.waitForFunction(() => "snapshotBench" in window);
}

export type { SnapshotBench };
