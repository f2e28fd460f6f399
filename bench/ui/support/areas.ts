// The two areas of the signed-in app and the moment each has drawn its content, measured inside
// the page. The function handed to the page is self-contained.

/** What shows that an area is drawn: the API Explorer's active request, or a Mockwell endpoint. */
export type AreaContent =
  { area: "explorer" } | { area: "mockwell"; endpoint: string };

/**
 * Presses the header's area segment named `segment` (with none, the clock starts with the
 * page's navigation) and resolves the milliseconds from the press to the frame painted after the
 * area's content shows: in the API Explorer, the active tab's request in the editor; in Mockwell,
 * the endpoint's row in the list. Runs in the page.
 */
export function areaPainted([content, segment]: readonly [
  AreaContent,
  string | null,
]): Promise<number> {
  const shown = () => {
    if (content.area === "mockwell")
      return [...document.querySelectorAll('[data-testid="mock-list"] p')].some(
        (node) => node.textContent === content.endpoint,
      );
    const active = document.querySelector<HTMLElement>(
      '[role="tab"][aria-selected="true"]',
    );
    const name = document.querySelector<HTMLInputElement>(
      '[data-testid="request-name"]',
    );
    return !!active && name?.value === active.getAttribute("aria-label");
  };
  let start = 0;
  if (segment !== null) {
    const button = [
      ...document.querySelectorAll<HTMLElement>("header button[aria-pressed]"),
    ].find((candidate) => candidate.textContent === segment);
    if (!button) throw new Error(`no area segment "${segment}"`);
    start = performance.now();
    button.click();
  }
  return new Promise((resolve) => {
    let finished = false;
    // Mutations catch the content as soon as it is committed; the per-frame check catches an
    // input's value, which is a property and makes no mutation.
    const check = () => {
      if (finished || !shown()) return;
      finished = true;
      watcher.disconnect();
      requestAnimationFrame(() =>
        setTimeout(() => resolve(performance.now() - start)),
      );
    };
    const watcher = new MutationObserver(check);
    watcher.observe(document.body, {
      subtree: true,
      childList: true,
      characterData: true,
    });
    const everyFrame = () => {
      check();
      if (!finished) requestAnimationFrame(everyFrame);
    };
    everyFrame();
  });
}
