/** The longest a deferred step waits for a frame: a hidden page draws none. */
const FRAME_WAIT_MS = 1000;

/**
 * Resolves once the next frame has been painted, so work started then no longer holds up what
 * that frame shows; at the latest after a second, and at once when the page is being hidden or
 * left, so a step deferred this way is never lost with the page.
 */
export function afterPaint(): Promise<void> {
  return new Promise((resolve) => {
    const done = () => {
      clearTimeout(fallback);
      window.removeEventListener('pagehide', done);
      document.removeEventListener('visibilitychange', onVisibility);
      resolve();
    };
    const onVisibility = () => {
      if (document.visibilityState === 'hidden') done();
    };
    const fallback = setTimeout(done, FRAME_WAIT_MS);
    window.addEventListener('pagehide', done);
    document.addEventListener('visibilitychange', onVisibility);
    // The frame's callback runs before it is painted; the task after it runs once it has been.
    requestAnimationFrame(() => setTimeout(done));
  });
}
