import { useCallback, useMemo, useState } from 'react';
import { readCollapsed, writeCollapsed, type NodeKey } from './layoutSettings';

export interface Collapsed {
  collapsed: ReadonlySet<NodeKey>;
  toggle(key: NodeKey): void;
  expand(key: NodeKey): void;
}

/** Which collections and folders are collapsed; every change rewrites the stored set. */
export function useCollapsed(): Collapsed {
  const [collapsed, setCollapsed] = useState(readCollapsed);
  const change = useCallback((key: NodeKey, collapse: (was: boolean) => boolean) => {
    setCollapsed((current) => {
      const was = current.has(key);
      if (collapse(was) === was) return current;
      const next = new Set(current);
      if (was) next.delete(key);
      else next.add(key);
      writeCollapsed(next);
      return next;
    });
  }, []);
  return useMemo(
    () => ({
      collapsed,
      toggle: (key) => change(key, (was) => !was),
      expand: (key) => change(key, () => false),
    }),
    [collapsed, change],
  );
}
