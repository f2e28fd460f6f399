import { copyRecord } from './copy';
import { newId, now } from '../lib/identity';
import type { ApiRequest, Collection, Environment, Folder } from './records';

export function newCollection(name: string, order = 0): Collection {
  const time = now();
  return { id: newId(), name, order, variables: [], createdAt: time, updatedAt: time };
}

export function newFolder(
  name: string,
  collectionId: string,
  order = 0,
  parentFolderId: string | null = null,
): Folder {
  const time = now();
  return { id: newId(), name, collectionId, parentFolderId, order, createdAt: time, updatedAt: time };
}

export interface NewRequestOptions {
  collectionId?: string | null;
  folderId?: string | null;
  name?: string;
  order?: number;
}

export function newRequest({
  collectionId = null,
  folderId = null,
  name = 'New Request',
  order = 0,
}: NewRequestOptions = {}): ApiRequest {
  const time = now();
  return {
    id: newId(),
    collectionId,
    folderId,
    name,
    method: 'GET',
    url: '',
    auth: null,
    headers: [],
    params: [],
    body: { type: 'none', content: '' },
    preScript: '',
    postScript: '',
    order,
    timeout: null,
    createdAt: time,
    updatedAt: time,
  };
}

export function newEnvironment(name: string): Environment {
  const time = now();
  return { id: newId(), name, isActive: false, variables: [], createdAt: time, updatedAt: time };
}

/** Same place, order and content as the source, under a new id and name. */
export function duplicateRequest(source: ApiRequest): ApiRequest {
  const time = now();
  return {
    ...copyRecord(source),
    id: newId(),
    name: `${source.name} (copy)`,
    createdAt: time,
    updatedAt: time,
  };
}
