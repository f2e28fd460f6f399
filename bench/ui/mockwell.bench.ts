// Mockwell with a mock server of 1,000 endpoints against one of 10: opening the page until the
// endpoint list is painted, and selecting an endpoint until its detail is painted.
import { expect, test, type Page } from "@playwright/test";
import { base } from "../../e2e/tests/accountSupport";
import { benchAccount, signInContext } from "./support/account";
import { areaPainted } from "./support/areas";
import { nextPaint, takeEventTimes, timeEventsToPaint } from "./support/inPage";
import { endpointName, seedMock } from "./support/mockServer";
import { median, ms, quantile, reportRatio } from "./support/report";

const OPENINGS = 5;
const SELECTIONS = 20;

/** Navigation start to the paint after the first imported endpoint's row shows. */
const listPaintedAt = (page: Page) =>
  page.evaluate(areaPainted, [
    { area: "mockwell", endpoint: endpointName(0) },
    null,
  ] as const);

interface Figures {
  open: number[];
  select: number[];
}

async function measure(page: Page, endpoints: number): Promise<Figures> {
  const account = await benchAccount(page.request);
  await seedMock(page.request, account, endpoints);
  await signInContext(page, account);
  const open: number[] = [];
  for (let round = 0; round < OPENINGS; round++) {
    await page.goto(`${base()}/mock`);
    open.push(await listPaintedAt(page));
  }
  // Alternating between rows in view: each click mounts another endpoint's editor.
  const list = page.getByTestId("mock-list");
  const detail = page.getByTestId("endpoint-detail");
  await timeEventsToPaint(page, "click");
  for (let click = 0; click < SELECTIONS; click++) {
    const name = endpointName(click % 6);
    await list.getByText(name, { exact: true }).click();
    await expect(detail.getByRole("textbox", { name: "Name" })).toHaveValue(
      name,
    );
    await nextPaint(page);
  }
  return { open, select: await takeEventTimes(page) };
}

test("Mockwell with 1,000 endpoints against 10", async ({ browser }) => {
  const figures: Figures[] = [];
  for (const endpoints of [10, 1000]) {
    const context = await browser.newContext();
    figures.push(await measure(await context.newPage(), endpoints));
    await context.close();
  }
  const [small, large] = figures;
  reportRatio(
    "page open to endpoint list painted (p50), 10 vs 1,000 endpoints",
    median(small.open),
    median(large.open),
    3,
  );
  reportRatio(
    "endpoint click to detail painted (p50), 10 vs 1,000 endpoints",
    median(small.select),
    median(large.select),
    1.2,
  );
  console.log(
    `  selection p95: ${ms(quantile(small.select, 0.95))} vs ${ms(quantile(large.select, 0.95))}`,
  );
});
