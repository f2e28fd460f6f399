// The change each write action reports, in the server's change-operation kinds and payloads,
// and the builders the write actions use to make them.
import type { ApiRequest, Collection, Environment, Folder } from './records';
import { toWireCollection, toWireEnvironment, toWireFolder, toWireRequest } from './wire';
import type { WireCollection, WireEnvironment, WireFolder, WireRequest } from '../api/wireRecords';

export interface RequestPlace {
  collection_id: string | null;
  folder_id: string | null;
}

export interface ChangePayloads {
  create_request: {
    request_id: string;
    collection_id: string | null;
    folder_id: string | null;
    request: WireRequest;
  };
  update_request: { request_id: string; update_descriptor: WireRequest };
  delete_request: { request_id: string; collection_id: string | null; folder_id: string | null };
  move_request: { request_id: string; from: RequestPlace; to: RequestPlace; order: number };
  reorder_requests: { collection_id: string | null; folder_id: string | null; ordered_request_ids: string[] };
  create_collection: { collection_id: string; collection: WireCollection };
  update_collection: { collection_id: string; update_descriptor: WireCollection };
  delete_collection: { collection_id: string };
  reorder_collections: { ordered_collection_ids: string[] };
  create_folder: {
    folder_id: string;
    collection_id: string;
    parent_folder_id: string | null;
    folder: WireFolder;
  };
  update_folder: { folder_id: string; update_descriptor: WireFolder };
  delete_folder: { folder_id: string; collection_id: string };
  move_folder: { folder_id: string; to_collection_id: string };
  reorder_folders: { collection_id: string; ordered_folder_ids: string[] };
  create_environment: { environment_id: string; environment: WireEnvironment };
  update_environment: { environment_id: string; update_descriptor: WireEnvironment };
  delete_environment: { environment_id: string };
  set_active_environment: { environment_id: string | null };
}

export type ChangeKind = keyof ChangePayloads;

/** One local edit as reported to the workspace change listeners. */
export type Change = { [K in ChangeKind]: { kind: K; payload: ChangePayloads[K] } }[ChangeKind];

// ---- builders: the change of each write action ------------------------------------------

export function requestSaved(request: ApiRequest, existed: boolean): Change {
  const wire = toWireRequest(request);
  return existed
    ? { kind: 'update_request', payload: { request_id: request.id, update_descriptor: wire } }
    : {
        kind: 'create_request',
        payload: {
          request_id: request.id,
          collection_id: request.collectionId ?? null,
          folder_id: request.folderId || null,
          request: wire,
        },
      };
}

export function requestDeleted(id: string, collectionId: string | null, folderId: string | null): Change {
  return {
    kind: 'delete_request',
    payload: { request_id: id, collection_id: collectionId, folder_id: folderId || null },
  };
}

export function collectionSaved(collection: Collection, existed: boolean): Change {
  const wire = toWireCollection(collection);
  return existed
    ? { kind: 'update_collection', payload: { collection_id: collection.id, update_descriptor: wire } }
    : { kind: 'create_collection', payload: { collection_id: collection.id, collection: wire } };
}

export function collectionDeleted(id: string): Change {
  return { kind: 'delete_collection', payload: { collection_id: id } };
}

export function folderSaved(folder: Folder, existed: boolean): Change {
  const wire = toWireFolder(folder);
  return existed
    ? { kind: 'update_folder', payload: { folder_id: folder.id, update_descriptor: wire } }
    : {
        kind: 'create_folder',
        payload: {
          folder_id: folder.id,
          collection_id: folder.collectionId,
          parent_folder_id: folder.parentFolderId ?? null,
          folder: wire,
        },
      };
}

export function folderDeleted(id: string, collectionId: string): Change {
  return { kind: 'delete_folder', payload: { folder_id: id, collection_id: collectionId } };
}

export function environmentSaved(environment: Environment, existed: boolean): Change {
  const wire = toWireEnvironment(environment);
  return existed
    ? { kind: 'update_environment', payload: { environment_id: environment.id, update_descriptor: wire } }
    : { kind: 'create_environment', payload: { environment_id: environment.id, environment: wire } };
}

export function environmentDeleted(id: string): Change {
  return { kind: 'delete_environment', payload: { environment_id: id } };
}

export function activeEnvironmentChosen(id: string | null): Change {
  return { kind: 'set_active_environment', payload: { environment_id: id } };
}

// A place exactly as the operations carry it, whatever else the given object holds.
const wirePlace = ({ collection_id, folder_id }: RequestPlace): RequestPlace => ({
  collection_id,
  folder_id,
});

export function requestMoved(id: string, from: RequestPlace, to: RequestPlace, order: number): Change {
  return {
    kind: 'move_request',
    payload: { request_id: id, from: wirePlace(from), to: wirePlace(to), order },
  };
}

export function requestsReordered(place: RequestPlace, ids: string[]): Change {
  return { kind: 'reorder_requests', payload: { ...wirePlace(place), ordered_request_ids: ids } };
}

export function folderMoved(id: string, toCollectionId: string): Change {
  return { kind: 'move_folder', payload: { folder_id: id, to_collection_id: toCollectionId } };
}

export function foldersReordered(collectionId: string, ids: string[]): Change {
  return { kind: 'reorder_folders', payload: { collection_id: collectionId, ordered_folder_ids: ids } };
}

export function collectionsReordered(ids: string[]): Change {
  return { kind: 'reorder_collections', payload: { ordered_collection_ids: ids } };
}
