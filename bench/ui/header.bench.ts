// The header bar of the signed-in frame: typing in the API Explorer's URL field with the header
// against the same app built without it, and switching between the API Explorer and Mockwell
// against each area's cold mount.
import { expect, test, type Browser } from "@playwright/test";
import { base } from "../../e2e/tests/accountSupport";
import {
  benchAccount,
  saveDocument,
  signInContext,
  type BenchAccount,
} from "./support/account";
import { areaPainted, type AreaContent } from "./support/areas";
import { takeEventTimes, timeEventsToPaint, typeKeys } from "./support/inPage";
import { endpointName, seedMock } from "./support/mockServer";
import { median, ms, quantile, reportRatio } from "./support/report";
import { requestsWorkspace } from "./support/requestsWorkspace";
import {
  serveBuild,
  shippedBuild,
  withVariantBuild,
} from "./support/servedBuild";

const TYPED = "abcdefghij";
const TYPING_PAIRS = 2;
const BLOCKS = 60;
const BLOCK_KEYSTROKES = 5;
const COLD_STARTS = 3;
const ROUND_TRIPS = 8;
// A user looks at an area before leaving it; background work of the last switch is over by then.
const DWELL_MS = 500;

const EXPLORER: AreaContent = { area: "explorer" };
const MOCKWELL: AreaContent = { area: "mockwell", endpoint: endpointName(0) };

/** An account whose workspace has one request, open in the API Explorer, and a small mock server. */
async function seededAccount(browser: Browser) {
  const { workspace, ids } = requestsWorkspace([
    { name: "Typing", url: "https://api.example.test/items?page=1" },
  ]);
  const context = await browser.newContext();
  const account = await benchAccount(context.request);
  await saveDocument(context.request, account, {
    ...workspace,
    open_tabs: { open_tab_ids: [ids.Typing], active_tab_id: ids.Typing },
  });
  await seedMock(context.request, account, 10);
  await context.close();
  return { account, requestId: ids.Typing };
}

/** A page of the app answered from `build`, its caret at the end of the request's URL. */
async function typingPage(
  browser: Browser,
  account: BenchAccount,
  requestId: string,
  build: string,
  withHeader: boolean,
) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await serveBuild(page, build);
  await signInContext(page, account);
  await page.goto(`${base()}/api-explorer/request/${requestId}`);
  const url = page.getByTestId("url-bar").getByRole("textbox", { name: "URL" });
  await expect(url).toBeVisible({ timeout: 60_000 });
  await expect(page.getByRole("banner")).toHaveCount(withHeader ? 1 : 0);
  await url.click();
  await page.keyboard.press("End");
  await timeEventsToPaint(page, "keydown");
  return { context, page };
}

test("typing in the URL field with the header against without it", async ({
  browser,
}) => {
  // The header is left out of the React tree, not just hidden or cut from the document: its
  // cost to typing includes any render of its own while the user types, which a hidden or
  // detached header would still make. Every page is answered from its build by the bench, the
  // shipped one too, so the builds differ in the header alone.
  await withVariantBuild("headerless", async (headerless) => {
    const builds = {
      without: headerless,
      with: shippedBuild(),
      // The shipped app once more: how far two pages of the same build drift apart on this
      // machine, beside which the ratio can be read.
      control: shippedBuild(),
    };
    const variants = Object.keys(builds) as (keyof typeof builds)[];
    const { account, requestId } = await seededAccount(browser);
    const times = { without: [], with: [], control: [] } as Record<
      keyof typeof builds,
      number[]
    >;
    for (let pair = 0; pair < TYPING_PAIRS; pair++) {
      const pages = Object.fromEntries(
        await Promise.all(
          variants.map(async (variant) => [
            variant,
            await typingPage(
              browser,
              account,
              requestId,
              builds[variant],
              variant !== "without",
            ),
          ]),
        ),
      ) as Record<keyof typeof builds, Awaited<ReturnType<typeof typingPage>>>;
      // The pages open side by side and typed in by turns, so the machine's changing load falls
      // on all alike.
      for (let block = 0; block < BLOCKS; block++)
        for (const variant of variants)
          await typeKeys(pages[variant].page, TYPED, BLOCK_KEYSTROKES);
      for (const variant of variants) {
        times[variant].push(...(await takeEventTimes(pages[variant].page)));
        await pages[variant].context.close();
      }
    }
    for (const variant of variants)
      console.log(
        `  ${variant === "control" ? "with the header, control page" : `${variant} the header`}: p50 ${ms(median(times[variant]))}, p95 ${ms(quantile(times[variant], 0.95))}`,
      );
    const p95 = (variant: keyof typeof builds) =>
      quantile(times[variant], 0.95);
    console.log(
      `  control, the same build in two pages: p95 ratio ${(p95("control") / p95("with")).toFixed(2)}, p50 ratio ${(median(times.control) / median(times.with)).toFixed(2)}`,
    );
    console.log(
      `  p50 ratio, without vs with the header: ${(median(times.with) / median(times.without)).toFixed(2)}`,
    );
    reportRatio(
      "keydown to next paint in the URL field (p95), without vs with the header",
      p95("without"),
      p95("with"),
      1.05,
    );
  });
});

interface SwitchFigures {
  /** Navigation start to the area painted, the area's address opened directly. */
  direct: number[];
  /** Press to painted, the area mounted for the first time in the page. */
  cold: number[];
  /** Press to painted, the area mounted again after the other one. */
  warm: number[];
}

const AREA_SEGMENTS = [
  ["explorer", "/api-explorer", EXPLORER, "API Explorer"],
  ["mockwell", "/mock", MOCKWELL, "Mockwell"],
] as const;

test("switching between the API Explorer and Mockwell against a cold mount", async ({
  browser,
}) => {
  // The cold mount is the area's first mount in the page, pressed from the other area: the same
  // clock as a switch, and the area's code, data and first draw, but not the app's own start-up
  // that opening the address directly adds (printed beside it).
  const { account } = await seededAccount(browser);
  const figures = {
    explorer: { direct: [], cold: [], warm: [] } as SwitchFigures,
    mockwell: { direct: [], cold: [], warm: [] } as SwitchFigures,
  };
  for (let start = 0; start < COLD_STARTS; start++)
    for (const [first, path, shown] of AREA_SEGMENTS) {
      // Opened on one area, the first press on the other mounts that one cold.
      const context = await browser.newContext();
      const page = await context.newPage();
      await signInContext(page, account);
      await page.goto(`${base()}${path}`);
      figures[first].direct.push(
        await page.evaluate(areaPainted, [shown, null] as const),
      );
      const press = async (index: number) => {
        const [area, , content, segment] = AREA_SEGMENTS[index];
        await page.waitForTimeout(DWELL_MS);
        return {
          area,
          time: await page.evaluate(areaPainted, [content, segment] as const),
        };
      };
      const other = first === "explorer" ? 1 : 0;
      const cold = await press(other);
      figures[cold.area].cold.push(cold.time);
      for (let trip = 0; trip < ROUND_TRIPS; trip++)
        for (const index of [1 - other, other]) {
          const warm = await press(index);
          figures[warm.area].warm.push(warm.time);
        }
      await context.close();
    }
  for (const [area, , , segment] of AREA_SEGMENTS) {
    const { direct, cold, warm } = figures[area];
    console.log(
      `  ${segment}: opened directly p50 ${ms(median(direct))}; first mount p50 ${ms(median(cold))}; switched to p50 ${ms(median(warm))}, p95 ${ms(quantile(warm, 0.95))}`,
    );
    reportRatio(
      `press to ${segment} painted (p50), first mount vs switched to`,
      median(cold),
      median(warm),
      1.2,
    );
  }
});
