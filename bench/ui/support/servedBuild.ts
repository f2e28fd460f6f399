// Builds of the web app served on the server's origin from a directory, so a bench can set two
// builds side by side against the same server, account and browser.
import type { Page } from "@playwright/test";
import { rmSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { buildWebApp } from "../../../e2e/harness/webApp";
import { base } from "../../../e2e/tests/accountSupport";

/** The web app as the run's server serves it. */
export const shippedBuild = () => process.env.CORVANE_E2E_WEB_ROOT!;

/**
 * Runs `use` with the web app built with the named config of bench/ui (a directory holding
 * vite.config.mjs), and removes the build afterwards.
 */
export async function withVariantBuild<T>(
  variant: string,
  use: (dir: string) => Promise<T>,
): Promise<T> {
  const dir = buildWebApp(
    `${base()}/v7`,
    resolve(import.meta.dirname, "..", variant, "vite.config.mjs"),
  );
  try {
    return await use(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const isFile = (path: string) =>
  statSync(path, { throwIfNoEntry: false })?.isFile();

/**
 * Answers the page's requests for the app from `dir` instead of the server: its files, and
 * index.html for every other address, as the server does. The API stays with the server.
 */
export async function serveBuild(page: Page, dir: string) {
  const origin = new URL(base()).origin;
  await page.route(
    (url) => url.origin === origin && !url.pathname.startsWith("/v7/"),
    (route) => {
      const path = join(dir, new URL(route.request().url()).pathname);
      return route.fulfill({
        path: isFile(path) ? path : join(dir, "index.html"),
      });
    },
  );
}
