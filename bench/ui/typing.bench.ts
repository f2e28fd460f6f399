// Typing in the request editor's JSON body: 5 MB against 1 KB, keydown to the next paint per
// keystroke (the autosave must not serialise the whole draft on every keystroke).
import { expect, test, type Page } from "@playwright/test";
import { base } from "../../e2e/tests/accountSupport";
import { benchAccount, saveDocument, signInContext } from "./support/account";
import { nextPaint, takeEventTimes, timeEventsToPaint } from "./support/inPage";
import { makeBody } from "./support/largeBodies";
import { requestsWorkspace } from "./support/requestsWorkspace";
import { median, ms, quantile, reportRatio } from "./support/report";

const KEYSTROKES = 60;
const TEXT = "abcdefghij";

/** Pretty-printed JSON of about `bytes` characters, as a user's body would be laid out. */
function prettyJson(bytes: number): string {
  // Pretty-printing this shape makes it about 1.9 times longer.
  const compact = makeBody("json", Math.round(bytes / 1.9)).toString("latin1");
  return JSON.stringify(JSON.parse(compact), null, 2);
}

async function typing(page: Page, content: string): Promise<number[]> {
  const { workspace, ids } = requestsWorkspace([
    {
      name: "Typing",
      method: "POST",
      url: "http://127.0.0.1:9/typing",
      body: { type: "json", content },
    },
  ]);
  const account = await benchAccount(page.request);
  await saveDocument(page.request, account, workspace);
  await signInContext(page, account);
  await page.goto(`${base()}/api-explorer/request/${ids.Typing}`);
  const editor = page.getByRole("textbox", { name: "JSON body", exact: true });
  await expect(editor).toBeVisible({ timeout: 60_000 });
  // Into the third line, at its end: inside the body, away from its first character.
  await editor.locator(".cm-line").nth(2).click();
  await page.keyboard.press("End");
  await timeEventsToPaint(page, "keydown");
  for (let stroke = 0; stroke < KEYSTROKES; stroke++) {
    await page.keyboard.press(TEXT[stroke % TEXT.length]);
    await nextPaint(page);
  }
  return takeEventTimes(page);
}

test("typing in a 5 MB JSON body against 1 KB", async ({ browser }) => {
  const bodies = {
    small: prettyJson(1024),
    large: prettyJson(5 * 1024 * 1024),
  };
  const figures: Record<string, number[]> = {};
  for (const [name, content] of Object.entries(bodies)) {
    const context = await browser.newContext();
    figures[name] = await typing(await context.newPage(), content);
    await context.close();
    console.log(
      `  ${(content.length / 1024).toFixed(0)} KB body: p50 ${ms(median(figures[name]))}, p95 ${ms(quantile(figures[name], 0.95))}`,
    );
  }
  reportRatio(
    "keydown to next paint (p95), 1 KB vs 5 MB JSON body",
    quantile(figures.small, 0.95),
    quantile(figures.large, 0.95),
    1.5,
  );
});
