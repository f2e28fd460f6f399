import { useCallback } from 'react';
import { useWorkspaceActions } from '../../workspace/actions';
import { newCollection, newFolder, newRequest } from '../../workspace/factories';
import { useOpenRequest } from '../requestRoute';
import type { CreateNewPlan } from './createNewForm';

/** Writes what a create form asked for; a new request is opened in its tab. */
export function useCreatePlan(): (plan: CreateNewPlan) => Promise<void> {
  const { saveCollection, saveFolder, saveRequest } = useWorkspaceActions();
  const openRequest = useOpenRequest();
  return useCallback(
    async (plan) => {
      switch (plan.kind) {
        case 'collection':
          await saveCollection(newCollection(plan.name));
          return;
        case 'folder':
          await saveFolder(newFolder(plan.name, plan.collectionId));
          return;
        case 'request': {
          const request = newRequest(plan);
          await saveRequest(request);
          openRequest(request);
        }
      }
    },
    [saveCollection, saveFolder, saveRequest, openRequest],
  );
}
