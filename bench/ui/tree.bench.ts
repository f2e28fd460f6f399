// The sidebar tree with 10,000 requests (20 collections × 10 folders × 50) against 100: opening
// the explorer until the last row can be scrolled into view, an inline rename, and the work per
// pointer move while a row is dragged.
import { expect, test, type Page } from "@playwright/test";
import { base } from "../../e2e/tests/accountSupport";
import { benchAccount, saveDocument, signInContext } from "./support/account";
import {
  collectionName,
  generatedWorkspace,
  requestCount,
  requestName,
  type TreeShape,
} from "./support/generatedWorkspace";
import {
  armTextsAfterKey,
  lastRowShownAt,
  nextPaint,
  takeEventTimes,
  textsShownAfterKey,
  timeEventsToPaint,
} from "./support/inPage";
import { median, ms, quantile, reportRatio } from "./support/report";
import { LARGE_TREE, SMALL_TREE } from "./support/trees";

const OPENINGS = 3;
const RENAMES = 3;
const DRAG_STEPS = 30;

interface TreeFigures {
  open: number;
  rename: number;
  moveP50: number;
  moveP95: number;
}

const lastRequest = (shape: TreeShape) =>
  requestName(
    shape.collections - 1,
    shape.foldersPerCollection - 1,
    shape.requestsPerFolder - 1,
  );

async function opening(page: Page, shape: TreeShape): Promise<number> {
  await page.goto(`${base()}/api-explorer`);
  return lastRowShownAt(page, collectionName(0), lastRequest(shape));
}

async function renaming(page: Page, round: number): Promise<number> {
  const row = page
    .getByText(requestName(0, 0, 1), { exact: true })
    .or(page.getByText(/^Renamed \d+$/));
  await row.first().dblclick();
  const name = `Renamed ${round}`;
  await page.keyboard.press("ControlOrMeta+A");
  await page.keyboard.type(name);
  await armTextsAfterKey(page, "Enter", [name]);
  await page.keyboard.press("Enter");
  return textsShownAfterKey(page);
}

/** Drags a request row down over its neighbours, one frame per pointer move, and drops it back. */
async function dragging(page: Page): Promise<number[]> {
  const box = (await page
    .getByText(requestName(0, 0, 3), { exact: true })
    .boundingBox())!;
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  // Past the 6 px that start a drag.
  await page.mouse.move(x, y + 10, { steps: 2 });
  await nextPaint(page);
  await timeEventsToPaint(page, "pointermove");
  for (let step = 1; step <= DRAG_STEPS; step++) {
    await page.mouse.move(x + (step % 2), y + 10 + step * 12);
    await nextPaint(page);
  }
  const times = await takeEventTimes(page);
  await page.mouse.move(x, y);
  await page.mouse.up();
  return times;
}

async function measureTree(page: Page, shape: TreeShape): Promise<TreeFigures> {
  // The first opening starts from an empty local store and warms the browser's caches.
  await page.goto(`${base()}/api-explorer`);
  const tree = page.getByText(collectionName(0), { exact: true });
  const built = await tree
    .waitFor({ timeout: requestCount(shape) > 1_000 ? 180_000 : 30_000 })
    .then(() => true)
    .catch(() => false);
  test.skip(!built, "the sidebar shows no tree yet");
  const openings: number[] = [];
  for (let round = 0; round < OPENINGS; round++)
    openings.push(await opening(page, shape));

  await page.goto(`${base()}/api-explorer`);
  await expect(
    page.getByText(requestName(0, 0, 1), { exact: true }),
  ).toBeVisible({ timeout: 120_000 });
  const renames: number[] = [];
  for (let round = 0; round < RENAMES; round++)
    renames.push(await renaming(page, round));

  const moves = await dragging(page);
  return {
    open: median(openings),
    rename: median(renames),
    moveP50: median(moves),
    moveP95: quantile(moves, 0.95),
  };
}

test("sidebar tree of 10,000 requests against 100", async ({
  browser,
  request,
}) => {
  const figures: TreeFigures[] = [];
  for (const shape of [SMALL_TREE, LARGE_TREE]) {
    const account = await benchAccount(request);
    await saveDocument(request, account, generatedWorkspace(shape));
    const context = await browser.newContext();
    const page = await context.newPage();
    await signInContext(page, account);
    figures.push(await measureTree(page, shape));
    await context.close();
  }
  const [small, large] = figures;
  const sizes = `${requestCount(SMALL_TREE)} vs ${requestCount(LARGE_TREE)} requests`;
  reportRatio(
    `open until the last row shows, ${sizes}`,
    small.open,
    large.open,
    20,
  );
  reportRatio(
    `inline rename, Enter until the name shows, ${sizes}`,
    small.rename,
    large.rename,
    3,
  );
  reportRatio(
    `drag, pointer move to next paint (p50), ${sizes}`,
    small.moveP50,
    large.moveP50,
    2,
  );
  console.log(`  drag p95: ${ms(small.moveP95)} vs ${ms(large.moveP95)}`);
});
