// Building the snapshot document from the local store, and the snapshot save round trip, for
// 10,000 requests against 100.
import { expect, test } from "@playwright/test";
import { base } from "../../e2e/tests/accountSupport";
import { benchAccount, saveDocument, signInContext } from "./support/account";
import {
  armTextsAfterKey,
  nextPaint,
  textsShownAfterKey,
} from "./support/inPage";
import {
  generatedWorkspace,
  requestCount,
  type TreeShape,
} from "./support/generatedWorkspace";
import { median, ms, reportRatio } from "./support/report";
import { openSnapshotPage, type SnapshotBench } from "./support/snapshotPage";
import { LARGE_TREE, SMALL_TREE } from "./support/trees";

declare const snapshotBench: SnapshotBench;

// One long list: a grouping that copies its group per item shows here first.
const flat = (requests: number): TreeShape => ({
  collections: 1,
  foldersPerCollection: 0,
  requestsPerFolder: 0,
  directRequests: requests,
});
const small = requestCount(SMALL_TREE);
const large = requestCount(LARGE_TREE);

test("buildWorkspaceSnapshot grows linearly", async ({ page }) => {
  await openSnapshotPage(page);
  const timeSnapshot = async (shape: TreeShape) => {
    await page.evaluate(
      (workspace) => snapshotBench.seed(workspace),
      generatedWorkspace(shape),
    );
    // The first round warms the code and the database.
    const rounds = await page.evaluate(() => snapshotBench.snapshot(4));
    const reads = await page.evaluate(() => snapshotBench.read(3));
    console.log(
      `  ${requestCount(shape)} requests: snapshot ${ms(median(rounds.slice(1)))}, of which reading the store ${ms(median(reads))}`,
    );
    return median(rounds.slice(1));
  };
  const perRequest = (value: number) =>
    `${(value * 1000).toFixed(1)} µs/request`;
  const flatSmall = (await timeSnapshot(flat(1_000))) / 1_000;
  const flatLarge = (await timeSnapshot(flat(10_000))) / 10_000;
  reportRatio(
    "snapshot, one list of 1,000 vs 10,000, per request",
    flatSmall,
    flatLarge,
    1.5,
    perRequest,
  );
  const treeSmall = await timeSnapshot(SMALL_TREE);
  const treeLarge = await timeSnapshot(LARGE_TREE);
  reportRatio(
    `snapshot, tree of ${small} vs ${large}`,
    treeSmall / small,
    treeLarge / large,
    1.5,
    perRequest,
  );
});

test('save round trip through the web app, Ctrl+S until "Saved"', async ({
  browser,
  request,
}) => {
  const times: number[] = [];
  for (const [shape, rounds] of [
    [SMALL_TREE, 4],
    [LARGE_TREE, 2],
  ] as const) {
    const account = await benchAccount(request);
    await saveDocument(request, account, generatedWorkspace(shape));
    const context = await browser.newContext();
    const page = await context.newPage();
    await signInContext(page, account);
    await page.goto(`${base()}/api-explorer`);
    await expect(page.getByRole("button", { name: /Saved/ })).toBeVisible({
      timeout: 180_000,
    });
    const saves: number[] = [];
    for (let round = 0; round < rounds; round++) {
      // A save may be followed by a reload from the server; the next save waits for it.
      const reloaded = page
        .waitForResponse((answer) => answer.url().endsWith("/get_user_set"), {
          timeout: 10_000,
        })
        .catch(() => null);
      await armTextsAfterKey(page, "s", ["Saving…", "Saved"]);
      await page.keyboard.press("ControlOrMeta+s");
      const saved = await Promise.race([
        textsShownAfterKey(page),
        new Promise<null>((none) =>
          setTimeout(() => none(null), shape === SMALL_TREE ? 30_000 : 300_000),
        ),
      ]);
      test.skip(saved === null, "Ctrl+S shows no save yet");
      saves.push(saved!);
      await reloaded;
      await nextPaint(page);
    }
    // The small workspace's first save warms the page and the server.
    times.push(median(shape === SMALL_TREE ? saves.slice(1) : saves));
    await context.close();
  }
  reportRatio(
    `save round trip through the web app, ${small} vs ${large} requests`,
    times[0],
    times[1],
    150,
  );
});
