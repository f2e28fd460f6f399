// The response viewer on large bodies, in Chromium against the real server and a loopback peer:
// from the response head to the body painted for 20 MB of JSON, XML and text against the same
// engine's JSON.parse + JSON.stringify(…, 2) of the 20 MB JSON; and a 100 MB JSON body against a
// 1 MB one: scroll frame time, and the page's JS heap against the body's size.
import { expect, test, type Page } from "@playwright/test";
import { base } from "../../e2e/tests/accountSupport";
import { benchAccount, saveDocument, signInContext } from "./support/account";
import {
  startBodyPeer,
  type BodyKind,
  type BodyPeer,
} from "./support/largeBodies";
import { requestsWorkspace } from "./support/requestsWorkspace";
import {
  parseAndPrintTimes,
  scrollFrameTimes,
  waitForPanelText,
} from "./support/responsePaint";
import { median, ms, quantile, reportRatio } from "./support/report";

const MB = 1024 * 1024;
const ROUNDS = 3;
const SCROLL_FRAMES = 120;

let peer: BodyPeer;
test.beforeAll(async () => {
  peer = await startBodyPeer();
});
test.afterAll(async () => {
  await peer.stop();
});

const sendButton = (page: Page) =>
  page.getByRole("button", { name: "Send", exact: true });

/** A fresh account whose workspace holds one GET per address, opened by route. */
async function seeded(page: Page, addresses: Record<string, string>) {
  const { workspace, ids } = requestsWorkspace(
    Object.entries(addresses).map(([name, url]) => ({ name, url })),
  );
  const account = await benchAccount(page.request);
  await saveDocument(page.request, account, workspace);
  await signInContext(page, account);
  return async (name: string) => {
    await page.goto(`${base()}/api-explorer/request/${ids[name]}`);
    await expect(sendButton(page)).toBeEnabled({ timeout: 60_000 });
  };
}

/** Head to painted, in ms, for one Send of the open request to `address`. */
async function sendAndPaint(page: Page, address: string): Promise<number> {
  await page.evaluate(() => {
    performance.clearResourceTimings();
    performance.setResourceTimingBufferSize(100_000);
  });
  const shown = page.evaluate(
    `(${waitForPanelText})(${JSON.stringify(peer.nextMarker())}, ${JSON.stringify(address)})`,
  ) as Promise<{ head: number; painted: number }>;
  await sendButton(page).click();
  const { head, painted } = await shown;
  expect(head, "the response head's time in the page").toBeGreaterThan(0);
  return painted - head;
}

/** The page engine's JSON.parse + JSON.stringify(…, 2) of the body at the address, in ms. */
async function parseAndPrint(page: Page, address: string): Promise<number> {
  const times = await page.evaluate(
    `fetch(${JSON.stringify(address)}).then((answer) => answer.text()).then((text) => (${parseAndPrintTimes})(text, ${ROUNDS + 1}))`,
  );
  return median((times as number[]).slice(1));
}

test("20 MB JSON, XML and text: response head to body painted", async ({
  page,
}) => {
  const kinds: BodyKind[] = ["json", "xml", "text"];
  const address = (kind: BodyKind) => peer.url(kind, 20 * MB);
  const open = await seeded(
    page,
    Object.fromEntries(kinds.map((kind) => [kind, address(kind)])),
  );
  await open("json");
  const yardstick = await parseAndPrint(page, address("json"));
  console.log(
    `  JSON.parse + JSON.stringify(…, 2) of the 20 MB JSON: ${ms(yardstick)}`,
  );
  for (const kind of kinds) {
    await open(kind);
    const times: number[] = [];
    // Sent again and again in one page, as the desktop bench does.
    for (let round = 0; round < ROUNDS; round++)
      times.push(await sendAndPaint(page, address(kind)));
    console.log(`  ${kind}: ${times.map(ms).join(", ")}`);
    reportRatio(
      `20 MB ${kind.toUpperCase()}, head to painted vs parse + stringify of 20 MB JSON`,
      yardstick,
      median(times),
      2,
    );
  }
});

test("100 MB JSON against 1 MB: scroll frame time and JS heap", async ({
  page,
}) => {
  const sizes = { small: 1 * MB, large: 100 * MB };
  const address = (bytes: number) => peer.url("json", bytes);
  const open = await seeded(page, {
    small: address(sizes.small),
    large: address(sizes.large),
  });
  const session = await page.context().newCDPSession(page);
  const figures: Record<string, { scrollP95: number; heap: number }> = {};
  for (const [name, bytes] of Object.entries(sizes)) {
    await open(name);
    await sendAndPaint(page, address(bytes));
    const frames = (await page.evaluate(
      `(${scrollFrameTimes})(${SCROLL_FRAMES})`,
    )) as number[];
    await session.send("HeapProfiler.collectGarbage");
    const { usedSize } = await session.send("Runtime.getHeapUsage");
    figures[name] = { scrollP95: quantile(frames, 0.95), heap: usedSize };
    console.log(
      `  ${bytes / MB} MB: scroll frame p50 ${ms(median(frames))}, p95 ${ms(figures[name].scrollP95)}; JS heap ${(usedSize / MB).toFixed(0)} MB`,
    );
  }
  reportRatio(
    "scroll frame time p95, 1 MB vs 100 MB JSON",
    figures.small.scrollP95,
    figures.large.scrollP95,
    1.5,
  );
  reportRatio(
    "JS heap with the 100 MB JSON shown, against the body's size",
    sizes.large,
    figures.large.heap,
    4,
    (bytes) => `${(bytes / MB).toFixed(0)} MB`,
  );
});
