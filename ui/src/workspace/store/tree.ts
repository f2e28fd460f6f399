import { copyRecord } from '../copy';
import { sortSiblings } from '../ordering';
import type { ApiRequest, Collection, Folder } from '../records';
import { deleteRecord, deleteRequestsWhere, getAllRecords, getRecord, saveRecord } from './common';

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

/** Not atomic: each step is its own transaction, and steps already done stay on failure. */
export async function deleteCollection(id: string): Promise<void> {
  const folders = (await getAllRecords('folders')).filter((folder) => folder.collectionId === id);
  for (const folder of folders) await deleteFolder(folder.id);
  await deleteRequestsWhere((request) => request.collectionId === id && !folderOf(request));
  await deleteRecord('collections', id);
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
  await deleteRequestsWhere((request) => folderOf(request) === id);
  await deleteRecord('folders', id);
}

/** Requests directly in the collection; null gives the requests in no collection and no folder. */
export async function getRequestsByCollection(collectionId: string | null): Promise<ApiRequest[]> {
  const all = await getAllRecords('requests');
  return sortSiblings(
    all.filter((request) => (request.collectionId ?? null) === collectionId && !folderOf(request)),
  );
}

export async function getRequestsByFolder(folderId: string): Promise<ApiRequest[]> {
  return sortSiblings((await getAllRecords('requests')).filter((request) => folderOf(request) === folderId));
}

export function getRequest(id: string): Promise<ApiRequest | undefined> {
  return getRecord('requests', id);
}

/** File handles are transient: the stored form never holds them. */
export function saveRequest(request: ApiRequest): Promise<boolean> {
  return saveRecord('requests', copyRecord(request));
}

/** The request only; its response history stays. */
export function deleteRequest(id: string): Promise<void> {
  return deleteRecord('requests', id);
}

export function getAllRequests(): Promise<ApiRequest[]> {
  return getAllRecords('requests');
}

export function getAllFolders(): Promise<Folder[]> {
  return getAllRecords('folders');
}
