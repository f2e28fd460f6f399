import { useLayoutEffect, useState } from 'react';

/** The element's current outer height in pixels, kept up to date as it is resized; 0 without one. */
export function useElementHeight(element: HTMLElement | null): number {
  const [height, setHeight] = useState(0);
  useLayoutEffect(() => {
    if (!element) return;
    // The observer also reports the size it finds when it starts watching.
    const observer = new ResizeObserver(([entry]) => setHeight(entry.target.getBoundingClientRect().height));
    observer.observe(element);
    return () => observer.disconnect();
  }, [element]);
  return height;
}
