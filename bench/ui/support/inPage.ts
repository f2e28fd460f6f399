// Timings taken inside the page, so Playwright's own round trips stay out of the figures.
import type { Page } from "@playwright/test";

/**
 * Scrolls the tree to its end until the row named `lastName` is inside the scrolled area, and
 * returns the page's clock then: milliseconds since navigation started. The scrolled area is
 * the nearest scrollable ancestor of the row named `firstName`.
 */
export function lastRowShownAt(
  page: Page,
  firstName: string,
  lastName: string,
): Promise<number> {
  return page.evaluate(
    async ([first, last]) => {
      const byText = (text: string) =>
        document.evaluate(
          `//*[not(self::script) and text()[normalize-space()="${text}"]]`,
          document.body,
          null,
          XPathResult.FIRST_ORDERED_NODE_TYPE,
        ).singleNodeValue as HTMLElement | null;
      const scrollerOf = (row: HTMLElement) => {
        for (let at = row.parentElement; at; at = at.parentElement) {
          const { overflowY } = getComputedStyle(at);
          if (
            /auto|scroll/.test(overflowY) &&
            at.scrollHeight > at.clientHeight
          )
            return at;
        }
        return null;
      };
      let scroller: HTMLElement | null = null;
      for (;;) {
        if (!scroller?.isConnected) {
          const firstRow = byText(first);
          scroller = firstRow && scrollerOf(firstRow);
        }
        if (scroller) {
          const row = byText(last);
          const area = scroller.getBoundingClientRect();
          const box = row?.getBoundingClientRect();
          if (
            box &&
            box.height > 0 &&
            box.top >= area.top - 1 &&
            box.bottom <= area.bottom + 1
          )
            return performance.now();
          scroller.scrollTop = scroller.scrollHeight;
        }
        await new Promise((frame) => requestAnimationFrame(frame));
      }
    },
    [firstName, lastName],
  );
}

/**
 * From now on, every event of the given type (caught first, on the window) records the
 * milliseconds until the frame that follows it has been painted; `takeEventTimes` returns them.
 */
export function timeEventsToPaint(
  page: Page,
  type: string,
  filter?: string,
): Promise<void> {
  return page.evaluate(
    ([eventType, key]) => {
      const times: number[] = [];
      Object.assign(window, { benchEventTimes: times });
      window.addEventListener(
        eventType,
        (event) => {
          if (key && (event as KeyboardEvent).key !== key) return;
          // The event's own time: the app's handlers may have run before this listener.
          const start = event.timeStamp;
          requestAnimationFrame(() =>
            setTimeout(() => times.push(performance.now() - start)),
          );
        },
        { capture: true },
      );
    },
    [type, filter ?? ""] as const,
  );
}

export async function takeEventTimes(page: Page): Promise<number[]> {
  await nextPaint(page);
  return page.evaluate(() => {
    const times = (window as unknown as { benchEventTimes: number[] })
      .benchEventTimes;
    return times.splice(0, times.length);
  });
}

/** Waits until the page has painted a frame after everything dispatched so far. */
export function nextPaint(page: Page): Promise<void> {
  return page.evaluate(
    () =>
      new Promise<void>((done) =>
        requestAnimationFrame(() => setTimeout(done)),
      ),
  );
}

/**
 * Arms a clock that starts at the next keydown of `key` and stops at the paint after the given
 * texts have shown outside text fields, one after the other; `textsShownAfterKey` reads it.
 * Changes are watched from now on, as the page makes them: the app's own key handlers may run,
 * and render, before any listener added here, and a text that shows only briefly still counts.
 */
export function armTextsAfterKey(
  page: Page,
  key: string,
  texts: string[],
): Promise<void> {
  return page.evaluate(
    ([expectedKey, expected]) => {
      const shown = (text: string) => {
        const found = document.evaluate(
          `//*[not(self::input) and not(self::textarea) and not(self::script) and text()[normalize-space()="${text}"]]`,
          document.body,
          null,
          XPathResult.FIRST_ORDERED_NODE_TYPE,
        ).singleNodeValue as HTMLElement | null;
        return found !== null && found.getBoundingClientRect().height > 0;
      };
      let pressedAt = 0;
      const onKey = (event: KeyboardEvent) => {
        if (event.key !== expectedKey) return;
        window.removeEventListener("keydown", onKey, { capture: true });
        pressedAt = event.timeStamp;
      };
      window.addEventListener("keydown", onKey, { capture: true });
      const result = new Promise<number>((resolve) => {
        let next = 0;
        const watcher = new MutationObserver(() => {
          while (next < expected.length && shown(expected[next])) next++;
          if (next < expected.length) return;
          watcher.disconnect();
          requestAnimationFrame(() =>
            setTimeout(() => resolve(performance.now() - pressedAt)),
          );
        });
        watcher.observe(document.body, {
          subtree: true,
          childList: true,
          characterData: true,
        });
      });
      Object.assign(window, { benchTextsShown: result });
    },
    [key, texts] as const,
  );
}

export function textsShownAfterKey(page: Page): Promise<number> {
  return page.evaluate(
    () =>
      (window as unknown as { benchTextsShown: Promise<number> })
        .benchTextsShown,
  );
}

/** Presses `count` keys, taken from `text` in turn, each once the page has painted after the one before. */
export async function typeKeys(page: Page, text: string, count: number) {
  for (let stroke = 0; stroke < count; stroke++) {
    await page.keyboard.press(text[stroke % text.length]);
    await nextPaint(page);
  }
}
