import { QueryClient } from '@tanstack/react-query';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { workspaceActions } from './actions';
import { addWorkspaceChangeListener, type WorkspaceChange } from './changeListeners';
import { newCollection, newEnvironment, newFolder, newRequest } from './factories';
import { freshLocalStore } from '../../test/localStore';
import {
  getFoldersByCollection,
  getRequestsByCollection,
  getRequestsByFolder,
  saveFolder,
  saveRequest,
} from './store/tree';
import { toWireRequest } from './wire';

let client: QueryClient;
let changes: WorkspaceChange[];
let removeListener: () => void;

beforeEach(() => {
  freshLocalStore();
  client = new QueryClient();
  changes = [];
  removeListener = addWorkspaceChangeListener((change) => changes.push(change));
});
afterEach(() => removeListener());

const refreshedKeys = (spy: { mock: { calls: unknown[][] } }) =>
  spy.mock.calls.map(([filters]) => (filters as { queryKey: unknown }).queryKey);

describe('write actions', () => {
  it('save a request as create, then update, refreshing its list and the search list', async () => {
    const actions = workspaceActions(client);
    const spy = vi.spyOn(client, 'invalidateQueries');
    const request = newRequest({ collectionId: 'c' });
    expect(await actions.saveRequest(request)).toBe(false);
    expect(await actions.saveRequest({ ...request, url: 'http://x' })).toBe(true);
    expect(changes).toEqual([
      {
        kind: 'create_request',
        payload: {
          request_id: request.id,
          collection_id: 'c',
          folder_id: null,
          request: toWireRequest(request),
        },
      },
      {
        kind: 'update_request',
        payload: {
          request_id: request.id,
          update_descriptor: toWireRequest({ ...request, url: 'http://x' }),
        },
      },
    ]);
    expect(refreshedKeys(spy).slice(0, 2)).toEqual([['requests', 'c'], ['all_requests_search']]);
  });

  it.each([
    ['uncollected', null, null, ['requests', '__uncollected__']],
    ['in a folder', 'c', 'f', ['folderRequests', 'f']],
  ])('refresh the right list for a request %s', async (_, collectionId, folderId, key) => {
    const actions = workspaceActions(client);
    const spy = vi.spyOn(client, 'invalidateQueries');
    await actions.deleteRequest('r', collectionId, folderId);
    expect(refreshedKeys(spy)).toEqual([key, ['all_requests_search']]);
    expect(changes).toEqual([
      {
        kind: 'delete_request',
        payload: { request_id: 'r', collection_id: collectionId, folder_id: folderId },
      },
    ]);
  });

  it('report every kind with its payload and refresh their entries', async () => {
    const actions = workspaceActions(client);
    const spy = vi.spyOn(client, 'invalidateQueries');
    const collection = newCollection('C');
    const folder = newFolder('F', collection.id);
    const environment = newEnvironment('E');
    await actions.saveCollection(collection);
    await actions.saveFolder(folder);
    await actions.saveEnvironment(environment);
    await actions.setActiveEnvironment(environment.id);
    await actions.deleteEnvironment(environment.id);
    await actions.deleteFolder(folder.id, collection.id);
    await actions.deleteCollection(collection.id);
    expect(changes.map((change) => change.kind)).toEqual([
      'create_collection',
      'create_folder',
      'create_environment',
      'set_active_environment',
      'delete_environment',
      'delete_folder',
      'delete_collection',
    ]);
    expect(changes[1]).toEqual({
      kind: 'create_folder',
      payload: {
        folder_id: folder.id,
        collection_id: collection.id,
        parent_folder_id: null,
        folder: { id: folder.id, name: 'F', auth: null, folders: [], requests: [] },
      },
    });
    expect(refreshedKeys(spy)).toEqual([
      ['collections'],
      ['folders', collection.id],
      ['all_folders_search'],
      ['environments'],
      ['environments'],
      ['environments'],
      ['folders', collection.id],
      ['all_folders_search'],
      ['all_requests_search'],
      ['collections'],
      ['all_requests_search'],
      ['all_folders_search'],
    ]);
  });

  it('call listeners in registration order, and nothing on a failed write', async () => {
    const order: string[] = [];
    const removeA = addWorkspaceChangeListener(() => order.push('a'));
    const removeB = addWorkspaceChangeListener(() => order.push('b'));
    const actions = workspaceActions(client);
    await actions.saveCollection(newCollection('C'));
    expect(order).toEqual(['a', 'b']);
    removeA();
    removeB();

    const broken = { ...newCollection('C'), id: undefined as unknown as string };
    await expect(actions.saveCollection(broken)).rejects.toBeDefined();
    expect(changes).toHaveLength(1);
  });
});

describe('the sidebar moves and reorders', () => {
  const requestIn = (collectionId: string, order: number, folderId: string | null = null) =>
    newRequest({ collectionId, folderId, order });

  it('reorders the named members first and keeps the others after them, renumbered', async () => {
    const actions = workspaceActions(client);
    const [a, b, c] = [0, 1, 2].map((order) => requestIn('c', order));
    for (const request of [a, b, c]) await saveRequest(request);
    await actions.reorderRequests({ collection_id: 'c', folder_id: null }, [c.id, 'gone']);
    expect((await getRequestsByCollection('c')).map((r) => [r.id, r.order])).toEqual([
      [c.id, 0],
      [a.id, 1],
      [b.id, 2],
    ]);
    expect(changes).toEqual([
      {
        kind: 'reorder_requests',
        payload: { collection_id: 'c', folder_id: null, ordered_request_ids: [c.id, a.id, b.id] },
      },
    ]);
  });

  it('inserts a request before another one of a different list, recording the move and the new order', async () => {
    const actions = workspaceActions(client);
    const [a, b] = [0, 1].map((order) => requestIn('c', order));
    const moving = requestIn('d', 0);
    for (const request of [a, b, moving]) await saveRequest(request);
    await actions.insertRequest(moving, { collection_id: 'c', folder_id: null }, b.id);
    expect((await getRequestsByCollection('c')).map((r) => r.id)).toEqual([a.id, moving.id, b.id]);
    expect(changes.map((change) => change.kind)).toEqual(['move_request', 'reorder_requests']);
    expect(changes[0]).toMatchObject({ payload: { order: 1, to: { collection_id: 'c', folder_id: null } } });
  });

  it('does nothing when a request or folder is dropped where it already is', async () => {
    const actions = workspaceActions(client);
    const request = requestIn('c', 0, 'f');
    await actions.moveRequest(request, { collection_id: 'c', folder_id: 'f' });
    await actions.moveFolder(newFolder('F', 'c', 0), 'c');
    expect(changes).toEqual([]);
  });

  it('moves a folder with its requests to the end of another collection', async () => {
    const actions = workspaceActions(client);
    const folder = newFolder('F', 'c', 0);
    await saveFolder(folder);
    await saveFolder(newFolder('G', 'd', 4));
    const inside = requestIn('c', 0, folder.id);
    await saveRequest(inside);
    await actions.moveFolder(folder, 'd');
    expect((await getFoldersByCollection('d')).map((f) => [f.name, f.order])).toEqual([
      ['G', 4],
      ['F', 5],
    ]);
    expect((await getRequestsByFolder(folder.id)).map((r) => r.collectionId)).toEqual(['d']);
    expect(changes).toEqual([
      { kind: 'move_folder', payload: { folder_id: folder.id, to_collection_id: 'd' } },
    ]);
  });
});
