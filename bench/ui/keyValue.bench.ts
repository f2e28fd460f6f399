// Typing in one field of the collection variables dialog, whose rows are a KeyValueEditor: 500
// rows against 5, keydown to the next paint per keystroke.
import { expect, test, type Page } from "@playwright/test";
import { base } from "../../e2e/tests/accountSupport";
import { benchAccount, saveDocument, signInContext } from "./support/account";
import {
  collectionName,
  generatedWorkspace,
} from "./support/generatedWorkspace";
import { nextPaint, takeEventTimes, timeEventsToPaint } from "./support/inPage";
import { median, ms, quantile, reportRatio } from "./support/report";

const KEYSTROKES = 40;
const TEXT = "abcdefghij";

async function openVariablesDialog(page: Page, variables: number) {
  await page.goto(`${base()}/api-explorer`);
  const name = page.getByText(collectionName(0), { exact: true });
  const built = await name
    .waitFor({ timeout: 60_000 })
    .then(() => true)
    .catch(() => false);
  test.skip(!built, "the sidebar shows no tree yet");
  // The row's last button opens its "more" menu.
  await page
    .getByRole("treeitem")
    .filter({ has: name })
    .getByRole("button")
    .last()
    .click();
  await page.getByRole("menuitem", { name: "Variables", exact: true }).click();
  const dialog = page.getByRole("dialog");
  const opened = performance.now();
  await expect(dialog.getByText("Collection Variables")).toBeVisible({
    timeout: 60_000,
  });
  console.log(
    `  dialog with ${variables} rows open after ${ms(performance.now() - opened)}`,
  );
  return dialog;
}

/** Keydown to next paint, per keystroke typed at the end of the first row's value. */
async function typing(page: Page, variables: number): Promise<number[]> {
  const account = await benchAccount(page.request);
  await saveDocument(
    page.request,
    account,
    generatedWorkspace({
      collections: 1,
      foldersPerCollection: 1,
      requestsPerFolder: 5,
      collectionVariables: variables,
    }),
  );
  await signInContext(page, account);
  const dialog = await openVariablesDialog(page, variables);
  // The field shows its value until clicked, then edits it in a text input of the same name.
  await dialog.getByRole("textbox", { name: "Value 1", exact: true }).click();
  await expect(dialog.locator('input[aria-label="Value 1"]')).toBeFocused();
  await page.keyboard.press("End");
  await timeEventsToPaint(page, "keydown");
  for (let stroke = 0; stroke < KEYSTROKES; stroke++) {
    await page.keyboard.press(TEXT[stroke % TEXT.length]);
    await nextPaint(page);
  }
  return takeEventTimes(page);
}

test("typing in a KeyValueEditor of 500 rows against 5", async ({
  browser,
}) => {
  const figures: number[][] = [];
  for (const variables of [5, 500]) {
    const context = await browser.newContext();
    figures.push(await typing(await context.newPage(), variables));
    await context.close();
  }
  const [small, large] = figures;
  reportRatio(
    "keystroke to next paint (p50), 5 vs 500 rows",
    median(small),
    median(large),
    1.5,
  );
  console.log(
    `  p95: ${ms(quantile(small, 0.95))} vs ${ms(quantile(large, 0.95))}`,
  );
});
