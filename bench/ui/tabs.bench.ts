// The tab strip: the explorer's start with 100 stored tabs against one, and switching tabs with
// 100 open against 3. Measured inside the page.
import { expect, test, type Page } from "@playwright/test";
import { base } from "../../e2e/tests/accountSupport";
import { benchAccount, saveDocument, signInContext } from "./support/account";
import { areaPainted } from "./support/areas";
import { generatedWorkspace } from "./support/generatedWorkspace";
import { median, ms, reportRatio } from "./support/report";

// The same workspace in every run; only the stored tabs differ.
const SHAPE = {
  collections: 2,
  foldersPerCollection: 2,
  requestsPerFolder: 50,
};
const STARTS = 5;
const SWITCHES = 40;

const openTabs = (page: Page) =>
  page.getByRole("tablist", { name: "Open requests" }).getByRole("tab");

/** A signed-in page whose workspace document stores the first `tabs` requests as open tabs. */
async function withStoredTabs(page: Page, tabs: number) {
  const workspace = generatedWorkspace(SHAPE);
  const ids = workspace.collections.flatMap((c) =>
    c.folders.flatMap((f) => f.requests.map((r) => r.id)),
  );
  const open = ids.slice(0, tabs);
  const account = await benchAccount(page.request);
  await saveDocument(page.request, account, {
    ...workspace,
    open_tabs: { open_tab_ids: open, active_tab_id: open[open.length - 1] },
  });
  await signInContext(page, account);
  return open;
}

/** Milliseconds from navigation to the active tab's request shown in the editor. */
async function pageStart(page: Page): Promise<number> {
  await page.goto(`${base()}/api-explorer`);
  return page.evaluate(areaPainted, [{ area: "explorer" }, null] as const);
}

async function startTimes(page: Page, tabs: number): Promise<number[]> {
  await withStoredTabs(page, tabs);
  await pageStart(page); // warms the caches and the database
  const times: number[] = [];
  for (let i = 0; i < STARTS; i++) times.push(await pageStart(page));
  await expect(openTabs(page)).toHaveCount(tabs);
  return times;
}

/** Click on a tab to the paint with its request in the editor, alternating between the first two. */
async function switchTimes(page: Page, tabs: number): Promise<number[]> {
  const open = await withStoredTabs(page, tabs);
  await pageStart(page);
  await expect(openTabs(page)).toHaveCount(tabs);
  return page.evaluate(
    async ([first, second, rounds]) => {
      const times: number[] = [];
      for (let i = 0; i < rounds; i++) {
        const id = i % 2 === 0 ? first : second;
        const tab = document.querySelector<HTMLElement>(
          `[data-tab-id="${id}"]`,
        )!;
        const start = performance.now();
        tab.click();
        await new Promise<void>((shown) => {
          const check = () => {
            const name = document.querySelector<HTMLInputElement>(
              '[data-testid="request-name"]',
            );
            if (
              tab.getAttribute("aria-selected") === "true" &&
              name?.value === tab.getAttribute("aria-label")
            )
              requestAnimationFrame(() => setTimeout(shown));
            else requestAnimationFrame(check);
          };
          check();
        });
        times.push(performance.now() - start);
      }
      return times.slice(2);
    },
    [open[0], open[1], SWITCHES] as const,
  );
}

test("page start with 100 stored tabs against one", async ({ browser }) => {
  const figures: number[] = [];
  for (const tabs of [1, 100]) {
    const context = await browser.newContext();
    figures.push(median(await startTimes(await context.newPage(), tabs)));
    await context.close();
  }
  reportRatio(
    "page start to the active tab shown (p50), 1 vs 100 stored tabs",
    figures[0],
    figures[1],
    2,
  );
});

test("tab switch with 100 open tabs against 3", async ({ browser }) => {
  const figures: number[][] = [];
  for (const tabs of [3, 100]) {
    const context = await browser.newContext();
    figures.push(await switchTimes(await context.newPage(), tabs));
    await context.close();
  }
  reportRatio(
    "tab click to the request shown (p50), 3 vs 100 open tabs",
    median(figures[0]),
    median(figures[1]),
    1.2,
  );
  console.log(
    `  means: ${ms(figures[0].reduce((a, b) => a + b) / figures[0].length)} vs ${ms(figures[1].reduce((a, b) => a + b) / figures[1].length)}`,
  );
});
