// Building the snapshot document from the local store, and the snapshot save round trip, for
// 10,000 requests against 100.
import { test } from "@playwright/test";
import { applicationId } from "../../e2e/tests/accountSupport";
import { benchAccount } from "./support/account";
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
    return median(rounds.slice(1).map((round) => round.ms));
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

test("snapshot save round trip, 10,000 requests against 100", async ({
  page,
  request,
}) => {
  const account = await benchAccount(request);
  await openSnapshotPage(page);
  const call = { token: account.accessToken, applicationId };
  const timeSave = async (shape: TreeShape, rounds: number) => {
    await page.evaluate(
      (workspace) => snapshotBench.seed(workspace),
      generatedWorkspace(shape),
    );
    const times = await page.evaluate(([n, c]) => snapshotBench.save(n, c), [
      rounds,
      call,
    ] as const);
    return {
      total: median(times.map((t) => t.ms)),
      building: median(times.map((t) => t.result)),
    };
  };
  // The small document's first round warms the page and the server.
  await timeSave(SMALL_TREE, 1);
  const before = await timeSave(SMALL_TREE, 5);
  const after = await timeSave(LARGE_TREE, 3);
  console.log(
    `save round trip: the snapshot built from the page's IndexedDB, then /save_user_set; building took ${ms(before.building)} and ${ms(after.building)}`,
  );
  reportRatio(
    `save round trip, ${small} vs ${large} requests`,
    before.total,
    after.total,
    150,
  );
});
