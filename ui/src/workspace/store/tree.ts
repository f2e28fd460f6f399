import { copyRecord } from '../copy';
import { sortSiblings } from '../ordering';
import type { ApiRequest, Collection, Folder } from '../records';
import { now } from '../../lib/identity';
import { deleteRecord, deleteRequestsWhere, getAllRecords, getRecord, saveRecord } from './common';
import { withDatabase, type LocalDatabase } from './database';

// Readers treat an empty folder id like none.
const folderOf = (request: ApiRequest): string | null => request.folderId || null;

export async function getCollections(): Promise<Collection[]> {
  return sortSiblings(await getAllRecords('collections'));
}

export function getCollection(id: string): Promise<Collection | undefined> {
  return getRecord('collections', id);
}

export function saveCollection(collection: Collection): Promise<boolean> {
  return saveRecord('collections', collection);
}

/** Every request list, each sorted, keyed by `folder:` + folder id or `collection:` + collection id or "". */
type RequestGroups = Map<string, ApiRequest[]>;

const folderGroup = (folderId: string) => `folder:${folderId}`;
const collectionGroup = (collectionId: string | null) => `collection:${collectionId ?? ''}`;

function groupRequests(requests: readonly ApiRequest[]): RequestGroups {
  const groups: RequestGroups = new Map();
  for (const request of requests) {
    const folder = folderOf(request);
    // A request with a folder but no collection is in no list; its folder still claims it.
    const key = folder ? folderGroup(folder) : collectionGroup(request.collectionId ?? null);
    const group = groups.get(key);
    if (group) group.push(request);
    else groups.set(key, [request]);
  }
  for (const [key, group] of groups) groups.set(key, sortSiblings(group));
  return groups;
}

let sharedGroups: Promise<{ all: ApiRequest[]; groups: RequestGroups }> | null = null;

/**
 * The lists read in one task (a refresh after a write re-reads many at once) share one read of
 * the whole store. A list read in a later task, or after a write of this module began or ended,
 * reads again, so it never sees an older store.
 */
function readRequests(): Promise<{ all: ApiRequest[]; groups: RequestGroups }> {
  if (!sharedGroups) {
    sharedGroups = getAllRecords('requests').then((all) => ({ all, groups: groupRequests(all) }));
    setTimeout(() => (sharedGroups = null), 0);
  }
  return sharedGroups;
}

/** A write of the requests store: no list read before it is shared with readers after it. */
function writingRequests<T>(write: Promise<T>): Promise<T> {
  sharedGroups = null;
  return write.finally(() => (sharedGroups = null));
}

/**
 * The collection, its folders, their requests and its direct requests, in one transaction and
 * one pass over the requests however many folders it has.
 */
export function deleteCollection(id: string): Promise<void> {
  return writingRequests(
    withDatabase(async (db) => {
      const tx = db.transaction(['collections', 'folders', 'requests'], 'readwrite');
      const folders = new Set<string>();
      for (
        let cursor = await tx.objectStore('folders').openCursor();
        cursor;
        cursor = await cursor.continue()
      ) {
        if (cursor.value.collectionId !== id) continue;
        folders.add(cursor.value.id);
        await cursor.delete();
      }
      const requests = tx.objectStore('requests');
      for (let cursor = await requests.openCursor(); cursor; cursor = await cursor.continue()) {
        const folder = folderOf(cursor.value);
        if (folder ? folders.has(folder) : cursor.value.collectionId === id) await cursor.delete();
      }
      await tx.objectStore('collections').delete(id);
      await tx.done;
    }),
  );
}

export async function getFoldersByCollection(collectionId: string): Promise<Folder[]> {
  return sortSiblings(
    (await getAllRecords('folders')).filter((folder) => folder.collectionId === collectionId),
  );
}

export function saveFolder(folder: Folder): Promise<boolean> {
  return saveRecord('folders', folder);
}

export async function deleteFolder(id: string): Promise<void> {
  await writingRequests(deleteRequestsWhere((request) => folderOf(request) === id));
  await deleteRecord('folders', id);
}

/** Requests directly in the collection; null gives the requests in no collection and no folder. */
export async function getRequestsByCollection(collectionId: string | null): Promise<ApiRequest[]> {
  return [...((await readRequests()).groups.get(collectionGroup(collectionId)) ?? [])];
}

export async function getRequestsByFolder(folderId: string): Promise<ApiRequest[]> {
  return [...((await readRequests()).groups.get(folderGroup(folderId)) ?? [])];
}

export function getRequest(id: string): Promise<ApiRequest | undefined> {
  return getRecord('requests', id);
}

/** The requests of the ids, in their order, read in one transaction; undefined where none is stored. */
export function getRequestsById(ids: readonly string[]): Promise<(ApiRequest | undefined)[]> {
  return withDatabase(async (db) => {
    const tx = db.transaction('requests', 'readonly');
    const found = await Promise.all(ids.map((id) => tx.store.get(id)));
    await tx.done;
    return found;
  });
}

/** File handles are transient: the stored form never holds them. */
export function saveRequest(request: ApiRequest): Promise<boolean> {
  return writingRequests(saveRecord('requests', copyRecord(request)));
}

type TreeStore = 'collections' | 'folders' | 'requests';

/** Writes every record, each stamped with `updatedAt` = now, in one transaction (a renumbered list). */
function saveAll<S extends TreeStore>(
  store: S,
  records: readonly LocalDatabase[S]['value'][],
): Promise<void> {
  return withDatabase(async (db) => {
    const tx = db.transaction(store, 'readwrite');
    const time = now();
    await Promise.all(records.map((record) => tx.store.put({ ...record, updatedAt: time })));
    await tx.done;
  });
}

export const saveRequests = (requests: readonly ApiRequest[]): Promise<void> =>
  writingRequests(saveAll('requests', requests.map(copyRecord)));
export const saveFolders = (folders: readonly Folder[]): Promise<void> => saveAll('folders', folders);
export const saveCollections = (collections: readonly Collection[]): Promise<void> =>
  saveAll('collections', collections);

/** The request only; its response history stays. */
export function deleteRequest(id: string): Promise<void> {
  return writingRequests(deleteRecord('requests', id));
}

/** Every stored request, unsorted; read together with the lists when they are read at once. */
export async function getAllRequests(): Promise<ApiRequest[]> {
  return [...(await readRequests()).all];
}

export function getAllFolders(): Promise<Folder[]> {
  return getAllRecords('folders');
}
