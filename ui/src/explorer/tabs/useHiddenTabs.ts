import { useEffect, useState, type RefObject } from 'react';

/** A tab counts as shown only when at least this much of it is inside the strip. */
export const SHOWN_RATIO = 0.99;

/**
 * The ids of the tabs not fully shown in the scrolling strip, watched with a visibility
 * observer rather than measured on every scroll. The watch is rebuilt whenever the list of tabs
 * changes; each tab element carries its id in `data-tab-id`.
 */
export function useHiddenTabs(strip: RefObject<HTMLElement | null>, tabIds: readonly string[]): Set<string> {
  const [hidden, setHidden] = useState<Set<string>>(() => new Set());
  const listKey = tabIds.join('\n');

  useEffect(() => {
    const root = strip.current;
    if (!root) return;
    const ratios = new Map<string, number>();
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          const id = (entry.target as HTMLElement).dataset.tabId;
          if (id !== undefined) ratios.set(id, entry.isIntersecting ? entry.intersectionRatio : 0);
        }
        const next = new Set([...ratios].filter(([, ratio]) => ratio < SHOWN_RATIO).map(([id]) => id));
        setHidden((previous) => (sameMembers(previous, next) ? previous : next));
      },
      { root, threshold: [0, SHOWN_RATIO, 1] },
    );
    for (const element of root.querySelectorAll<HTMLElement>('[data-tab-id]')) observer.observe(element);
    return () => observer.disconnect();
  }, [strip, listKey]);

  return hidden;
}

function sameMembers(a: ReadonlySet<string>, b: ReadonlySet<string>): boolean {
  return a.size === b.size && [...a].every((id) => b.has(id));
}
