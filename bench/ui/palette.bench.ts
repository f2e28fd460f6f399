// The quick-search palette: keydown to the painted results, over 10,000 requests in 1,000
// folders with 100 environments of 50 variables, against 100 requests.
import { expect, test, type Page } from "@playwright/test";
import { randomUUID } from "node:crypto";
import { base } from "../../e2e/tests/accountSupport";
import { benchAccount, saveDocument, signInContext } from "./support/account";
import {
  generatedWorkspace,
  requestCount,
  type TreeShape,
} from "./support/generatedWorkspace";
import { nextPaint, takeEventTimes, timeEventsToPaint } from "./support/inPage";
import { median, ms, quantile, reportRatio } from "./support/report";

const SMALL: TreeShape = {
  collections: 1,
  foldersPerCollection: 10,
  requestsPerFolder: 10,
};
const LARGE: TreeShape = {
  collections: 10,
  foldersPerCollection: 100,
  requestsPerFolder: 10,
};
// Early letters match at once and stop at 50 rows; the later ones narrow it until nothing
// matches and every list is read through.
const QUERY = "folder 1.9 request z";
const ROUNDS = 3;

function environments(count: number, variables: number) {
  return Array.from({ length: count }, (_, e) => ({
    id: randomUUID(),
    name: `Environment ${e + 1}`,
    variables: Array.from({ length: variables }, (_, v) => ({
      key: `var${e + 1}_${v + 1}`,
      value: `value ${v + 1} of ${e + 1}`,
      enabled: true,
    })),
  }));
}

async function typingInPalette(
  page: Page,
  shape: TreeShape,
  envs: number,
): Promise<number[]> {
  const account = await benchAccount(page.request);
  await saveDocument(page.request, account, {
    ...generatedWorkspace(shape),
    environments: environments(envs, 50),
  });
  await signInContext(page, account);
  await page.goto(`${base()}/api-explorer`);
  await expect(page.getByRole("treeitem").first()).toBeVisible({
    timeout: 120_000,
  });
  const times: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    await page.keyboard.press("Control+k");
    const input = page.getByTestId("quick-search").getByRole("combobox");
    await expect(input).toBeFocused();
    // The lists are read once the palette opens; typing starts after they are in.
    await page.keyboard.type("req");
    await expect(
      page.getByTestId("quick-search").getByRole("option").first(),
    ).toBeVisible({ timeout: 60_000 });
    await input.fill("");
    await timeEventsToPaint(page, "keydown");
    for (const key of QUERY) {
      await page.keyboard.press(key === " " ? "Space" : key);
      await nextPaint(page);
    }
    times.push(...(await takeEventTimes(page)));
    await expect(page.getByTestId("quick-search")).toContainText(
      `No results for "${QUERY}"`,
    );
    await page.keyboard.press("Escape");
  }
  return times;
}

test("palette keystroke to results: 10,000 requests, 1,000 folders, 100 × 50 variables against 100 requests", async ({
  browser,
}) => {
  const figures: number[][] = [];
  for (const [shape, envs] of [
    [SMALL, 1],
    [LARGE, 100],
  ] as const) {
    const context = await browser.newContext();
    figures.push(await typingInPalette(await context.newPage(), shape, envs));
    await context.close();
  }
  const [small, large] = figures;
  console.log(`  ${requestCount(SMALL)} vs ${requestCount(LARGE)} requests`);
  reportRatio(
    "palette keystroke to paint (p50)",
    median(small),
    median(large),
    2,
  );
  console.log(
    `  p95: ${ms(quantile(small, 0.95))} vs ${ms(quantile(large, 0.95))}`,
  );
});
