// In-page clocks for the response viewer: from a response's head (the resource timing of its
// address) to the frame after its marker shows in the response panel, and the same engine's
// JSON.parse + JSON.stringify(…, 2) of the body as the yardstick. The functions handed to the
// page are plain functions, so the desktop bench runs the very same code inside WebKitGTK.

export interface PaintFigure {
  /** Response head, page clock (ms). */
  head: number;
  /** First frame painted with the marker in the response panel, page clock (ms). */
  painted: number;
}

/**
 * Resolves when the marker is on screen in the response panel. The head is the response start
 * of the last resource-timing entry whose address starts with `address`; with no address, the
 * page clock the page's own probe left in `window.benchResponseHead`. Runs in the page.
 */
export function waitForPanelText(
  marker: string,
  address: string,
): Promise<PaintFigure> {
  const headOf = () =>
    address
      ? ((
          performance
            .getEntriesByType("resource")
            .filter((entry) => entry.name.startsWith(address))
            .at(-1) as PerformanceResourceTiming | undefined
        )?.responseStart ?? 0)
      : ((window as unknown as { benchResponseHead?: number })
          .benchResponseHead ?? 0);
  return new Promise((resolve) => {
    const shown = () =>
      document
        .querySelector('[data-testid="response-panel"]')
        ?.textContent?.includes(marker) ?? false;
    const done = () =>
      requestAnimationFrame(() =>
        setTimeout(() =>
          resolve({ head: headOf(), painted: performance.now() }),
        ),
      );
    if (shown()) return done();
    const watcher = new MutationObserver(() => {
      if (!shown()) return;
      watcher.disconnect();
      done();
    });
    watcher.observe(document.body, {
      subtree: true,
      childList: true,
      characterData: true,
    });
  });
}

/** Milliseconds of JSON.parse + JSON.stringify(…, 2) of the text, each round. Runs in the page. */
export function parseAndPrintTimes(text: string, rounds: number): number[] {
  const times: number[] = [];
  for (let round = 0; round < rounds; round++) {
    const started = performance.now();
    JSON.stringify(JSON.parse(text), null, 2);
    times.push(performance.now() - started);
  }
  return times;
}

/**
 * Scrolls the body view of the response panel by most of its height per frame and returns the
 * time between frames, in ms. Runs in the page.
 */
export async function scrollFrameTimes(frames: number): Promise<number[]> {
  const panel = document.querySelector('[data-testid="response-panel"]')!;
  const scroller = (panel.querySelector(".cm-scroller") ??
    panel.querySelector('[data-testid="response-lines"]')) as HTMLElement;
  const frame = () =>
    new Promise<number>((done) => requestAnimationFrame(done));
  const times: number[] = [];
  let last = await frame();
  for (let n = 0; n < frames; n++) {
    scroller.scrollTop += scroller.clientHeight * 0.8;
    const now = await frame();
    times.push(now - last);
    last = now;
  }
  return times;
}
