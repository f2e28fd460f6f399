import { useQueryClient, type QueryClient, type QueryKey } from '@tanstack/react-query';
import { useMemo } from 'react';
import {
  activeEnvironmentChosen,
  collectionDeleted,
  collectionSaved,
  environmentDeleted,
  environmentSaved,
  folderDeleted,
  folderSaved,
  requestDeleted,
  requestSaved,
  type Change,
} from './changes';
import { reportWorkspaceChange } from './changeListeners';
import { workspaceKeys } from './queryKeys';
import type { ApiRequest, Collection, Environment, Folder } from './records';
import * as environments from './store/environments';
import * as tree from './store/tree';

/** The writes the screens make: each writes, then refreshes its cache entries and reports the change. */
export interface WorkspaceActions {
  saveCollection(collection: Collection): Promise<boolean>;
  deleteCollection(id: string): Promise<void>;
  saveFolder(folder: Folder): Promise<boolean>;
  deleteFolder(id: string, collectionId: string): Promise<void>;
  saveRequest(request: ApiRequest): Promise<boolean>;
  deleteRequest(id: string, collectionId: string | null, folderId: string | null): Promise<void>;
  saveEnvironment(environment: Environment): Promise<boolean>;
  deleteEnvironment(id: string): Promise<void>;
  setActiveEnvironment(id: string | null): Promise<void>;
}

function requestListKeys(collectionId: string | null, folderId: string | null): QueryKey[] {
  const list = folderId
    ? workspaceKeys.folderRequests(folderId)
    : workspaceKeys.requests(collectionId ?? null);
  return [list, workspaceKeys.allRequestsSearch];
}

export function workspaceActions(client: QueryClient): WorkspaceActions {
  // Nothing is refreshed or reported when the write fails: the error reaches the caller.
  async function settle(keys: QueryKey[], change: Change): Promise<void> {
    // Reported before the re-reads finish, so listeners hear of the writes in the order they landed.
    const refreshed = Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey })));
    reportWorkspaceChange(change);
    await refreshed;
  }

  return {
    async saveCollection(collection) {
      const existed = await tree.saveCollection(collection);
      await settle([workspaceKeys.collections], collectionSaved(collection, existed));
      return existed;
    },
    async deleteCollection(id) {
      await tree.deleteCollection(id);
      await settle(
        [workspaceKeys.collections, workspaceKeys.allRequestsSearch, workspaceKeys.allFoldersSearch],
        collectionDeleted(id),
      );
    },
    async saveFolder(folder) {
      const existed = await tree.saveFolder(folder);
      await settle(
        [workspaceKeys.folders(folder.collectionId), workspaceKeys.allFoldersSearch],
        folderSaved(folder, existed),
      );
      return existed;
    },
    async deleteFolder(id, collectionId) {
      await tree.deleteFolder(id);
      await settle(
        [
          workspaceKeys.folders(collectionId),
          workspaceKeys.allFoldersSearch,
          workspaceKeys.allRequestsSearch,
        ],
        folderDeleted(id, collectionId),
      );
    },
    async saveRequest(request) {
      const existed = await tree.saveRequest(request);
      await settle(requestListKeys(request.collectionId, request.folderId), requestSaved(request, existed));
      return existed;
    },
    async deleteRequest(id, collectionId, folderId) {
      await tree.deleteRequest(id);
      await settle(requestListKeys(collectionId, folderId), requestDeleted(id, collectionId, folderId));
    },
    async saveEnvironment(environment) {
      const existed = await environments.saveEnvironment(environment);
      await settle([workspaceKeys.environments], environmentSaved(environment, existed));
      return existed;
    },
    async deleteEnvironment(id) {
      await environments.deleteEnvironment(id);
      await settle([workspaceKeys.environments], environmentDeleted(id));
    },
    async setActiveEnvironment(id) {
      await environments.setActiveEnvironment(id);
      await settle([workspaceKeys.environments], activeEnvironmentChosen(id));
    },
  };
}

export function useWorkspaceActions(): WorkspaceActions {
  const client = useQueryClient();
  return useMemo(() => workspaceActions(client), [client]);
}
