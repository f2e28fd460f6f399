import { useEffect } from 'react';
import { useCollections } from '../workspace/queries';
import { explorerState, useExplorerState } from './state/explorerState';

/** A collection that was deleted (or vanished in a reload) stops being the active one. */
export function useActiveCollectionCheck(): void {
  const { data: collections } = useCollections();
  const activeCollectionId = useExplorerState((state) => state.activeCollectionId);
  useEffect(() => {
    if (!collections || activeCollectionId === null) return;
    if (!collections.some((collection) => collection.id === activeCollectionId))
      explorerState.getState().setActiveCollection(null);
  }, [collections, activeCollectionId]);
}
