/** The longest a step waits for an idle moment once the frame is painted. */
const LONGEST_IDLE_WAIT_MS = 1000;

/** The first idle moment, where the browser tells it; otherwise the next task. */
function whenIdle(run: () => void): void {
  if (typeof requestIdleCallback === 'function') requestIdleCallback(run, { timeout: LONGEST_IDLE_WAIT_MS });
  else setTimeout(run);
}

/**
 * Resolves once the next frame has been painted and the page is idle, so work started then no
 * longer holds up what that frame shows. A hidden page draws no frames: there, and when the page
 * is being hidden or left, it resolves at once, so a step deferred this way is never lost.
 */
export function afterPaint(): Promise<void> {
  if (document.visibilityState === 'hidden') return Promise.resolve();
  return new Promise((resolve) => {
    const done = () => {
      window.removeEventListener('pagehide', done);
      document.removeEventListener('visibilitychange', onVisibility);
      resolve();
    };
    const onVisibility = () => {
      if (document.visibilityState === 'hidden') done();
    };
    window.addEventListener('pagehide', done);
    document.addEventListener('visibilitychange', onVisibility);
    // The frame's callback runs before it is painted; the task after it, once it has been.
    requestAnimationFrame(() => setTimeout(() => whenIdle(done)));
  });
}
