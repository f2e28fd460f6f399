import { useEffect } from 'react';
import { create } from 'zustand';
import { explorerState, useExplorerState } from '../state/explorerState';
import type { NodeKey } from './layoutSettings';
import type { TreeRow } from './treeRows';

export const HIGHLIGHT_MS = 1600;

/** The row shown highlighted after a reveal, and the timer that ends the highlight. */
const useHighlight = create<{ key: string | null; timer?: ReturnType<typeof setTimeout> }>(() => ({
  key: null,
}));

function highlight(key: string) {
  clearTimeout(useHighlight.getState().timer);
  const timer = setTimeout(() => useHighlight.setState({ key: null, timer: undefined }), HIGHLIGHT_MS);
  useHighlight.setState({ key, timer });
}

/**
 * Walks the reveal target down the tree: expands its collection, then its folder, then scrolls
 * the folder or request into the middle and highlights it for a moment. A request in no
 * collection stands at the tree's top, always shown, so it is scrolled to at once. A target naming
 * something not in the tree stays set until another replaces it. Returns the highlighted row's key.
 */
export function useReveal(
  rows: readonly TreeRow[],
  expand: (key: NodeKey) => void,
  scrollTo: (index: number) => void,
): string | null {
  const target = useExplorerState((state) => state.revealTarget);

  useEffect(() => {
    if (!target) return;
    const { collectionId, folderId, requestId } = target;
    if (collectionId !== null) {
      const collection = rows.find((row) => row.key === `collection:${collectionId}`);
      if (!collection) return;
      if (!collection.expanded) return expand(`collection:${collectionId}`);
    }
    if (folderId) {
      const folder = rows.find((row) => row.key === `folder:${folderId}`);
      if (!folder) return;
      if (!folder.expanded) return expand(`folder:${folderId}`);
    }
    const key = requestId ? `request:${requestId}` : folderId ? `folder:${folderId}` : null;
    if (key) {
      const index = rows.findIndex((row) => row.key === key);
      if (index < 0) return;
      scrollTo(index);
      highlight(key);
    }
    explorerState.getState().setRevealTarget(null);
  }, [target, rows, expand, scrollTo]);

  return useHighlight((state) => state.key);
}
