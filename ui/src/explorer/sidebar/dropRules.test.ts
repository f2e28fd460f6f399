import { QueryClient } from '@tanstack/react-query';
import { beforeEach, describe, expect, it } from 'vitest';
import { freshLocalStore } from '../../../test/localStore';
import { makeRequest } from '../../../test/records';
import { workspaceActions } from '../../workspace/actions';
import { addWorkspaceChangeListener } from '../../workspace/changeListeners';
import type { ApiRequest, Collection, Folder } from '../../workspace/records';
import {
  getCollections,
  getFoldersByCollection,
  getRequestsByCollection,
  getRequestsByFolder,
  saveCollection,
  saveFolder,
  saveRequest,
} from '../../workspace/store/tree';
import {
  COLLECTION_LIST,
  UNCOLLECTED_LIST,
  UNCOLLECTED_ZONE,
  directListOf,
  dropEffect,
  folderListOf,
  folderRequestListOf,
  performDrop,
  targetOfItem,
  type DragItem,
} from './dropRules';

// Two collections; C1 holds folders F1 (a1, a2, a3) and F2 (b1) and the direct request d1;
// C2 holds folder G1 (g1); u1 and u2 are in no collection.
const time = '2024-01-01T00:00:00.000Z';
const collection = (id: string, order: number): Collection => ({
  id,
  name: id,
  order,
  variables: [],
  createdAt: time,
  updatedAt: time,
});
const folder = (id: string, collectionId: string, order: number): Folder => ({
  id,
  name: id,
  collectionId,
  parentFolderId: null,
  order,
  createdAt: time,
  updatedAt: time,
});
const request = (
  id: string,
  collectionId: string | null,
  folderId: string | null,
  order: number,
): ApiRequest => makeRequest({ id, name: id, collectionId, folderId, order });

const C1 = collection('C1', 0);
const C2 = collection('C2', 1);
const F1 = folder('F1', 'C1', 0);
const F2 = folder('F2', 'C1', 1);
const G1 = folder('G1', 'C2', 0);
const [a1, a2, a3] = [0, 1, 2].map((order) => request(`a${order + 1}`, 'C1', 'F1', order));
const b1 = request('b1', 'C1', 'F2', 0);
const d1 = request('d1', 'C1', null, 0);
const g1 = request('g1', 'C2', 'G1', 0);
const [u1, u2] = [0, 1].map((order) => request(`u${order + 1}`, null, null, order));

const row = {
  collection: (record: Collection): DragItem => ({ kind: 'collection', record, list: COLLECTION_LIST }),
  folder: (record: Folder): DragItem => ({ kind: 'folder', record, list: folderListOf(record.collectionId) }),
  request: (record: ApiRequest): DragItem => ({
    kind: 'request',
    record,
    list: record.folderId
      ? folderRequestListOf(record.folderId)
      : record.collectionId
        ? directListOf(record.collectionId)
        : UNCOLLECTED_LIST,
  }),
};
const lists = new Map([
  [COLLECTION_LIST, ['C1', 'C2']],
  [folderListOf('C1'), ['F1', 'F2']],
  [folderListOf('C2'), ['G1']],
  [folderRequestListOf('F1'), ['a1', 'a2', 'a3']],
  [folderRequestListOf('F2'), ['b1']],
  [folderRequestListOf('G1'), ['g1']],
  [directListOf('C1'), ['d1']],
  [UNCOLLECTED_LIST, ['u1', 'u2']],
]);
const ids = (records: { id: string }[]) => records.map((record) => record.id);

beforeEach(async () => {
  freshLocalStore();
  for (const record of [C1, C2]) await saveCollection(record);
  for (const record of [F1, F2, G1]) await saveFolder(record);
  for (const record of [a1, a2, a3, b1, d1, g1, u1, u2]) await saveRequest(record);
});

describe('a drop in the tree', () => {
  it.each<
    [
      string,
      DragItem,
      DragItem | 'uncollected zone' | null,
      string,
      string[],
      (() => Promise<string[]>)?,
      string[]?,
    ]
  >([
    ['nowhere', row.request(a1), null, 'none', []],
    ['a request on itself', row.request(a1), row.request(a1), 'none', []],
    ['a request on its own folder', row.request(a1), row.folder(F1), 'none', []],
    [
      'a request on another folder goes last there',
      row.request(a1),
      row.folder(F2),
      'moveRequest',
      ['move_request', 'update_request'],
      async () => ids(await getRequestsByFolder('F2')),
      ['b1', 'a1'],
    ],
    [
      'a request on another collection',
      row.request(a1),
      row.collection(C2),
      'moveRequest',
      ['move_request', 'update_request'],
      async () => ids(await getRequestsByCollection('C2')),
      ['a1'],
    ],
    [
      'a request on the uncollected zone',
      row.request(d1),
      'uncollected zone',
      'moveRequest',
      ['move_request', 'update_request'],
      async () => ids(await getRequestsByCollection(null)),
      ['u1', 'u2', 'd1'],
    ],
    ['an uncollected request on the uncollected zone', row.request(u1), 'uncollected zone', 'none', []],
    [
      'a request on a request of another list takes its place',
      row.request(a3),
      row.request(u2),
      'insertRequest',
      ['move_request', 'reorder_requests'],
      async () => ids(await getRequestsByCollection(null)),
      ['u1', 'a3', 'u2'],
    ],
    [
      'a request on a request of its list',
      row.request(a3),
      row.request(a1),
      'reorderRequests',
      ['reorder_requests'],
      async () => ids(await getRequestsByFolder('F1')),
      ['a3', 'a1', 'a2'],
    ],
    [
      'a collection on another',
      row.collection(C2),
      row.collection(C1),
      'reorderCollections',
      ['reorder_collections'],
      async () => ids(await getCollections()),
      ['C2', 'C1'],
    ],
    ['a collection on the uncollected zone', row.collection(C1), 'uncollected zone', 'none', []],
    ['a collection on a folder', row.collection(C1), row.folder(G1), 'none', []],
    ['a collection on a request', row.collection(C2), row.request(a1), 'none', []],
    [
      'a folder on another collection moves with its requests',
      row.folder(F1),
      row.collection(C2),
      'moveFolder',
      ['move_folder'],
      async () => ids(await getFoldersByCollection('C2')),
      ['G1', 'F1'],
    ],
    ['a folder on its own collection', row.folder(F1), row.collection(C1), 'none', []],
    ['a folder on the uncollected zone', row.folder(F1), 'uncollected zone', 'none', []],
    [
      'a folder on a folder of its collection',
      row.folder(F2),
      row.folder(F1),
      'reorderFolders',
      ['reorder_folders'],
      async () => ids(await getFoldersByCollection('C1')),
      ['F2', 'F1'],
    ],
    ['a folder on a folder of another collection', row.folder(F1), row.folder(G1), 'none', []],
    ['a folder on a request', row.folder(F1), row.request(a2), 'none', []],
  ])('%s', async (_, item, on, effectType, operations, readAfter, expected) => {
    const target = on === null ? null : on === 'uncollected zone' ? UNCOLLECTED_ZONE : targetOfItem(on);
    const effect = dropEffect(item, target, (list) => lists.get(list) ?? []);
    expect(effect.type).toBe(effectType);
    const recorded: string[] = [];
    const stop = addWorkspaceChangeListener((change) => recorded.push(change.kind));
    try {
      await performDrop(effect, workspaceActions(new QueryClient()));
    } finally {
      stop();
    }
    expect(recorded).toEqual(operations);
    if (readAfter) expect(await readAfter()).toEqual(expected);
  });

  it('a folder moved to another collection takes its requests along', async () => {
    await performDrop(
      dropEffect(row.folder(G1), targetOfItem(row.collection(C1)), () => []),
      workspaceActions(new QueryClient()),
    );
    expect((await getRequestsByFolder('G1')).map((moved) => moved.collectionId)).toEqual(['C1']);
  });
});
