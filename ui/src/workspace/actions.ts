import { useQueryClient, type QueryClient, type QueryKey } from '@tanstack/react-query';
import { useMemo } from 'react';
import {
  activeEnvironmentChosen,
  collectionDeleted,
  collectionSaved,
  collectionsReordered,
  environmentDeleted,
  environmentSaved,
  folderDeleted,
  folderMoved,
  folderSaved,
  foldersReordered,
  requestDeleted,
  requestMoved,
  requestSaved,
  requestsReordered,
  type Change,
  type RequestPlace,
} from './changes';
import { reportWorkspaceChange } from './changeListeners';
import { workspaceKeys } from './queryKeys';
import { nextOrder } from './ordering';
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
  // The sidebar's moves and reorders. Each reads the lists it renumbers afresh from the store.
  /** A request dropped onto a container: it goes to the end there (`order` DROPPED_ORDER). */
  moveRequest(request: ApiRequest, to: RequestPlace): Promise<void>;
  /** A request dropped onto a request of another list: it takes that request's place, before it. */
  insertRequest(request: ApiRequest, to: RequestPlace, beforeId: string | null): Promise<void>;
  /** The named requests of the place first, in this order, then the rest as they were. */
  reorderRequests(place: RequestPlace, orderedIds: readonly string[]): Promise<void>;
  /** The folder and its requests to the end of another collection. */
  moveFolder(folder: Folder, toCollectionId: string): Promise<void>;
  reorderFolders(collectionId: string, orderedIds: readonly string[]): Promise<void>;
  reorderCollections(orderedIds: readonly string[]): Promise<void>;
}

/** Sorts after everything normally found in a list. */
export const DROPPED_ORDER = 9999;

const placeOf = (request: ApiRequest): RequestPlace => ({
  collection_id: request.collectionId ?? null,
  folder_id: request.folderId || null,
});

const samePlace = (a: RequestPlace, b: RequestPlace): boolean =>
  a.collection_id === b.collection_id && a.folder_id === b.folder_id;

const requestsAt = (place: RequestPlace): Promise<ApiRequest[]> =>
  place.folder_id
    ? tree.getRequestsByFolder(place.folder_id)
    : tree.getRequestsByCollection(place.collection_id);

/** The named members first, in the named order, then the others in their current order. */
function arrange<T extends { id: string }>(members: readonly T[], orderedIds: readonly string[]): T[] {
  const named = orderedIds.flatMap((id) => members.filter((member) => member.id === id));
  return [...named, ...members.filter((member) => !orderedIds.includes(member.id))];
}

/** Saves every member with its index as `order` in one raw store write, which reports nothing. */
async function renumber<T extends { id: string; order: number }>(
  members: readonly T[],
  saveAll: (members: T[]) => Promise<unknown>,
): Promise<string[]> {
  await saveAll(members.map((member, order) => ({ ...member, order })));
  return members.map((member) => member.id);
}

function requestListKeys(collectionId: string | null, folderId: string | null): QueryKey[] {
  const list = folderId
    ? workspaceKeys.folderRequests(folderId)
    : workspaceKeys.requests(collectionId ?? null);
  return [list, workspaceKeys.allRequestsSearch];
}

const writesInFlight = new Set<Promise<unknown>>();

/**
 * Resolves once every write action begun so far has finished, whatever its outcome, so that a
 * save asked for just after a field committed (by losing focus) carries what it wrote.
 */
export async function writesSettled(): Promise<void> {
  while (writesInFlight.size > 0) await Promise.allSettled([...writesInFlight]);
}

function tracked(actions: WorkspaceActions): WorkspaceActions {
  const entries = Object.entries(actions).map(([name, action]) => [
    name,
    (...args: unknown[]) => {
      const write = (action as (...args: unknown[]) => Promise<unknown>)(...args);
      writesInFlight.add(write);
      const forget = () => void writesInFlight.delete(write);
      write.then(forget, forget);
      return write;
    },
  ]);
  return Object.fromEntries(entries) as unknown as WorkspaceActions;
}

export function workspaceActions(client: QueryClient): WorkspaceActions {
  // Nothing is refreshed or reported when the write fails: the error reaches the caller.
  async function settle(keys: QueryKey[], ...changes: Change[]): Promise<void> {
    // Reported before the re-reads finish, so listeners hear of the writes in the order they landed.
    const refreshed = Promise.all(keys.map((queryKey) => client.invalidateQueries({ queryKey })));
    for (const change of changes) reportWorkspaceChange(change);
    await refreshed;
  }

  const actions: WorkspaceActions = {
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
    async moveRequest(request, to) {
      const from = placeOf(request);
      if (samePlace(from, to)) return;
      // Recorded at once; the save at the new place then records its update as any save does.
      reportWorkspaceChange(requestMoved(request.id, from, to, DROPPED_ORDER));
      await actions.saveRequest({
        ...request,
        collectionId: to.collection_id,
        folderId: to.folder_id,
        order: DROPPED_ORDER,
      });
      await Promise.all(
        requestListKeys(from.collection_id, from.folder_id).map((queryKey) =>
          client.invalidateQueries({ queryKey }),
        ),
      );
    },
    async insertRequest(request, to, beforeId) {
      const from = placeOf(request);
      const list = (await requestsAt(to)).filter((member) => member.id !== request.id);
      const found = list.findIndex((member) => member.id === beforeId);
      const index = found < 0 ? list.length : found;
      const moved = { ...request, collectionId: to.collection_id, folderId: to.folder_id };
      const ids = await renumber([...list.slice(0, index), moved, ...list.slice(index)], tree.saveRequests);
      const changes = samePlace(from, to) ? [] : [requestMoved(request.id, from, to, index)];
      await settle(
        [
          ...requestListKeys(from.collection_id, from.folder_id),
          ...requestListKeys(to.collection_id, to.folder_id),
        ],
        ...changes,
        requestsReordered(to, ids),
      );
    },
    async reorderRequests(place, orderedIds) {
      const ids = await renumber(arrange(await requestsAt(place), orderedIds), tree.saveRequests);
      await settle(requestListKeys(place.collection_id, place.folder_id), requestsReordered(place, ids));
    },
    async moveFolder(folder, toCollectionId) {
      if (folder.collectionId === toCollectionId) return;
      const [targetFolders, requests] = await Promise.all([
        tree.getFoldersByCollection(toCollectionId),
        tree.getRequestsByFolder(folder.id),
      ]);
      await tree.saveFolder({ ...folder, collectionId: toCollectionId, order: nextOrder(targetFolders) });
      await tree.saveRequests(requests.map((request) => ({ ...request, collectionId: toCollectionId })));
      await settle(
        [
          workspaceKeys.folders(folder.collectionId),
          workspaceKeys.folders(toCollectionId),
          workspaceKeys.folderRequests(folder.id),
          workspaceKeys.allFoldersSearch,
          workspaceKeys.allRequestsSearch,
        ],
        folderMoved(folder.id, toCollectionId),
      );
    },
    async reorderFolders(collectionId, orderedIds) {
      const folders = await tree.getFoldersByCollection(collectionId);
      const ids = await renumber(arrange(folders, orderedIds), tree.saveFolders);
      await settle(
        [workspaceKeys.folders(collectionId), workspaceKeys.allFoldersSearch],
        foldersReordered(collectionId, ids),
      );
    },
    async reorderCollections(orderedIds) {
      const ids = await renumber(arrange(await tree.getCollections(), orderedIds), tree.saveCollections);
      await settle([workspaceKeys.collections], collectionsReordered(ids));
    },
  };
  return tracked(actions);
}

export function useWorkspaceActions(): WorkspaceActions {
  const client = useQueryClient();
  return useMemo(() => workspaceActions(client), [client]);
}
