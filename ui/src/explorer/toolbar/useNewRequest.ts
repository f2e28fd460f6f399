import { useCallback } from 'react';
import { useWorkspaceActions } from '../../workspace/actions';
import { newRequest } from '../../workspace/factories';
import { getCollections } from '../../workspace/store/tree';
import { useOpenRequest } from '../requestRoute';
import { explorerState } from '../state/explorerState';
import { newRequestCollectionId } from './newRequestPlace';

/** The toolbar's "New Request": made at once in the active, else the first, else no collection, and opened. */
export function useNewRequest(): () => Promise<void> {
  const { saveRequest } = useWorkspaceActions();
  const openRequest = useOpenRequest();
  return useCallback(async () => {
    try {
      // Read from the store, so a collection deleted a moment ago is never chosen.
      const collections = await getCollections();
      const request = newRequest({
        collectionId: newRequestCollectionId(explorerState.getState().activeCollectionId, collections),
      });
      await saveRequest(request);
      openRequest(request);
    } catch (error) {
      // A failed local write leaves the lists as they were.
      console.error('[API Explorer] new request failed:', error);
    }
  }, [saveRequest, openRequest]);
}
