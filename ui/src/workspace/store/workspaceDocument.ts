import { sortEnvironments, sortSiblings } from '../ordering';
import type { ApiRequest, Collection, Environment, Folder } from '../records';
import {
  fromWireCollection,
  fromWireEnvironment,
  fromWireFolder,
  fromWireRequest,
  toWireCollection,
  toWireEnvironment,
  toWireFolder,
  toWireRequest,
} from '../wire';
import type { Incoming, UserSet, WireFolder, WireRequest } from '../../api/wireRecords';
import { STORES, withDatabase } from './database';
import { getTabsState, saveTabsState } from './tabs';

const isUncollected = (request: ApiRequest): boolean => !request.collectionId && !request.folderId;

/** Empties all seven stores. */
export function clearLocalData(): Promise<void> {
  const names = STORES.map(([name]) => name);
  return withDatabase(async (db) => {
    const tx = db.transaction(names, 'readwrite');
    await Promise.all(names.map((name) => tx.objectStore(name).clear()));
    await tx.done;
  });
}

interface SeedRecords {
  collections: Collection[];
  folders: Folder[];
  requests: ApiRequest[];
  environments: Environment[];
}

function collectFolderTree(
  folder: Incoming<WireFolder>,
  collectionId: string,
  parentFolderId: string | null,
  index: number,
  into: SeedRecords,
): void {
  const local = fromWireFolder(folder, collectionId, index, parentFolderId);
  into.folders.push(local);
  (folder.requests ?? []).forEach((request, i) =>
    into.requests.push(fromWireRequest(request, collectionId, local.id, i)),
  );
  (folder.folders ?? []).forEach((child, i) => collectFolderTree(child, collectionId, local.id, i, into));
}

function recordsOf(workspace: Incoming<UserSet>): SeedRecords {
  const into: SeedRecords = { collections: [], folders: [], requests: [], environments: [] };
  (workspace.collections ?? []).forEach((wire, n) => {
    const collection = fromWireCollection(wire, n);
    into.collections.push(collection);
    (wire.requests ?? []).forEach((request, i) =>
      into.requests.push(fromWireRequest(request, collection.id, null, i)),
    );
    (wire.folders ?? []).forEach((folder, i) => collectFolderTree(folder, collection.id, null, i, into));
  });
  into.environments = (workspace.environments ?? []).map(fromWireEnvironment);
  return into;
}

/**
 * Replaces the local collections, folders, requests and environments by the document's.
 * History, the change queue and a stored tab layout stay. Requests in no collection have no
 * place in the document, so they are kept rather than lost on every load.
 */
export async function seedFromWorkspace(workspace: Incoming<UserSet>): Promise<void> {
  const records = recordsOf(workspace);
  await withDatabase(async (db) => {
    const tx = db.transaction(['collections', 'folders', 'requests', 'environments'], 'readwrite');
    await Promise.all([
      tx.objectStore('collections').clear(),
      tx.objectStore('folders').clear(),
      tx.objectStore('environments').clear(),
    ]);
    const requests = tx.objectStore('requests');
    for (let cursor = await requests.openCursor(); cursor; cursor = await cursor.continue()) {
      if (!isUncollected(cursor.value)) await cursor.delete();
    }
    await tx.done;
  });
  const openTabs = workspace.open_tabs;
  if (openTabs && !(await getTabsState()))
    await saveTabsState(openTabs.open_tab_ids ?? [], openTabs.active_tab_id ?? null, []);
  await withDatabase(async (db) => {
    const tx = db.transaction(['collections', 'folders', 'requests', 'environments'], 'readwrite');
    for (const collection of records.collections) await tx.objectStore('collections').put(collection);
    for (const folder of records.folders) await tx.objectStore('folders').put(folder);
    for (const request of records.requests) await tx.objectStore('requests').put(request);
    for (const environment of records.environments) await tx.objectStore('environments').put(environment);
    await tx.done;
  });
}

function groupBy<T>(items: readonly T[], key: (item: T) => string | null): Map<string, T[]> {
  const groups = new Map<string, T[]>();
  for (const item of items) {
    const k = key(item);
    if (k === null) continue;
    const group = groups.get(k);
    if (group) group.push(item);
    else groups.set(k, [item]);
  }
  return groups;
}

/**
 * The local workspace in wire form over the given document: collections with their folders
 * written flat, one level deep, environments and the stored tab layout. Requests in no
 * collection are left out; every other member of the document passes through.
 */
export async function buildWorkspaceSnapshot(workspace: UserSet): Promise<UserSet> {
  const { collections, folders, requests, environments } = await withDatabase(async (db) => {
    const tx = db.transaction(['collections', 'folders', 'requests', 'environments'], 'readonly');
    const [c, f, r, e] = await Promise.all([
      tx.objectStore('collections').getAll(),
      tx.objectStore('folders').getAll(),
      tx.objectStore('requests').getAll(),
      tx.objectStore('environments').getAll(),
    ]);
    return { collections: c, folders: f, requests: r, environments: e };
  });
  const tabs = await getTabsState();

  const wireRequests = (group: ApiRequest[] | undefined): WireRequest[] =>
    sortSiblings(group ?? []).map(toWireRequest);
  const byFolder = groupBy(requests, (request) => request.folderId || null);
  const direct = groupBy(requests, (request) => (request.folderId ? null : request.collectionId || null));
  const foldersByCollection = groupBy(folders, (folder) => folder.collectionId);

  const snapshot: UserSet = {
    ...workspace,
    collections: sortSiblings(collections).map((collection) =>
      toWireCollection(
        collection,
        sortSiblings(foldersByCollection.get(collection.id) ?? []).map((folder) =>
          toWireFolder(folder, wireRequests(byFolder.get(folder.id))),
        ),
        wireRequests(direct.get(collection.id)),
      ),
    ),
    environments: sortEnvironments(environments).map(toWireEnvironment),
  };
  if (tabs) snapshot.open_tabs = { open_tab_ids: tabs.openTabIds, active_tab_id: tabs.activeTabId };
  return snapshot;
}
