import { IDBDatabase, IDBObjectStore } from 'fake-indexeddb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { newCollection, newEnvironment, newFolder, newRequest } from '../factories';
import { freshLocalStore } from '../../../test/localStore';
import { getEnvironments, saveEnvironment, setActiveEnvironment } from './environments';
import { getResponseLogs, saveResponseLog } from './history';
import {
  deleteCollection,
  deleteFolder,
  getAllFolders,
  getAllRequests,
  getCollections,
  getFoldersByCollection,
  getRequest,
  getRequestsByCollection,
  getRequestsByFolder,
  saveCollection,
  saveFolder,
  saveRequest,
  saveRequests,
} from './tree';

beforeEach(freshLocalStore);

const ids = (items: { id: string }[]) => items.map((item) => item.id);

describe('records', () => {
  it('saveRequest tells whether the id existed and stamps updatedAt both times', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    try {
      vi.setSystemTime(new Date('2024-05-01T10:00:00.000Z'));
      const request = newRequest();
      vi.setSystemTime(new Date('2024-05-01T10:00:01.000Z'));
      expect(await saveRequest(request)).toBe(false);
      expect((await getRequest(request.id))?.updatedAt).toBe('2024-05-01T10:00:01.000Z');
      vi.setSystemTime(new Date('2024-05-01T10:00:02.000Z'));
      expect(await saveRequest({ ...request, name: 'Renamed' })).toBe(true);
      expect(await getRequest(request.id)).toMatchObject({
        name: 'Renamed',
        updatedAt: '2024-05-01T10:00:02.000Z',
        createdAt: '2024-05-01T10:00:00.000Z',
      });
    } finally {
      vi.useRealTimers();
    }
  });

  it('lists siblings by order, equal orders by id', async () => {
    const folder = newFolder('F', 'c');
    await saveFolder(folder);
    for (const [id, order] of [
      ['b', 1],
      ['a', 1],
      ['c', 0],
    ] as const)
      await saveRequest({ ...newRequest({ folderId: folder.id, collectionId: 'c', order }), id });
    expect(ids(await getRequestsByFolder(folder.id))).toEqual(['c', 'a', 'b']);
    for (const [id, order] of [
      ['y', 2],
      ['x', 2],
    ] as const)
      await saveCollection({ ...newCollection(id, order), id });
    expect(ids(await getCollections())).toEqual(['x', 'y']);
  });

  it('groups requests by collection, folder and none; an empty folder id counts as none', async () => {
    const inCollection = newRequest({ collectionId: 'c' });
    const emptyFolderId = { ...newRequest({ collectionId: 'c' }), folderId: '' };
    const inFolder = newRequest({ collectionId: 'c', folderId: 'f' });
    const uncollected = newRequest();
    const folderWithoutCollection = newRequest({ folderId: 'g' });
    for (const request of [inCollection, emptyFolderId, inFolder, uncollected, folderWithoutCollection])
      await saveRequest(request);
    expect(ids(await getRequestsByCollection('c')).sort()).toEqual(
      [inCollection.id, emptyFolderId.id].sort(),
    );
    expect(ids(await getRequestsByCollection(null))).toEqual([uncollected.id]);
    expect(ids(await getRequestsByFolder('f'))).toEqual([inFolder.id]);
  });

  it('never stores file handles', async () => {
    const request = {
      ...newRequest(),
      body: {
        type: 'form-data' as const,
        content: '',
        formData: [
          {
            key: 'f',
            value: 'a.txt',
            enabled: true,
            type: 'file' as const,
            fileRef: new File(['x'], 'a.txt'),
          },
        ],
      },
    };
    await saveRequest(request);
    expect((await getRequest(request.id))?.body.formData?.[0]).toEqual({
      key: 'f',
      value: 'a.txt',
      enabled: true,
      type: 'file',
    });
    expect(request.body.formData[0].fileRef).toBeDefined();
  });
});

describe('cascades', () => {
  it('deleting a collection removes its folders, their requests and its direct requests, not their history', async () => {
    const doomed = newCollection('Doomed');
    const other = newCollection('Other');
    const folders = [newFolder('F1', doomed.id), newFolder('F2', doomed.id), newFolder('G', other.id)];
    const requests = [
      newRequest({ collectionId: doomed.id }),
      newRequest({ collectionId: doomed.id, folderId: folders[0].id }),
      newRequest({ collectionId: doomed.id, folderId: folders[1].id }),
      newRequest({ collectionId: other.id, folderId: folders[2].id }),
      newRequest({ collectionId: other.id }),
    ];
    await Promise.all([
      saveCollection(doomed),
      saveCollection(other),
      ...folders.map(saveFolder),
      ...requests.map(saveRequest),
    ]);
    await saveResponseLog(requests[1].id, {
      status: 200,
      statusText: 'OK',
      duration: 1,
      headers: {},
      body: '',
      size: 0,
    });

    await deleteCollection(doomed.id);
    expect(ids(await getCollections())).toEqual([other.id]);
    expect(ids(await getAllFolders())).toEqual([folders[2].id]);
    expect(ids(await getAllRequests()).sort()).toEqual([requests[3].id, requests[4].id].sort());
    expect(await getResponseLogs(requests[1].id)).toHaveLength(1);
  });

  it('deleting a folder removes its requests only', async () => {
    const folder = newFolder('F', 'c');
    const kept = newRequest({ collectionId: 'c' });
    await Promise.all([
      saveFolder(folder),
      saveRequest(newRequest({ collectionId: 'c', folderId: folder.id })),
      saveRequest(kept),
    ]);
    await deleteFolder(folder.id);
    expect(await getFoldersByCollection('c')).toEqual([]);
    expect(ids(await getAllRequests())).toEqual([kept.id]);
  });
});

describe('passes over the requests store', () => {
  /** Counts the calls of a prototype method that `pick` accepts, passing every call through. */
  function countCalls(proto: object, method: string, pick: (self: unknown, args: unknown[]) => boolean) {
    const original = (proto as Record<string, (...args: unknown[]) => unknown>)[method];
    let count = 0;
    const spy = vi
      .spyOn(proto as Record<string, (...args: unknown[]) => unknown>, method)
      .mockImplementation(function (this: unknown, ...args: unknown[]) {
        if (pick(this, args)) count++;
        return original.apply(this, args);
      });
    return { count: () => count, restore: () => spy.mockRestore() };
  }
  const onRequests = (store: unknown) => (store as IDBObjectStore).name === 'requests';
  const writesRequests = (_db: unknown, [stores, mode]: unknown[]) =>
    mode === 'readwrite' && [stores].flat().includes('requests');

  it('a collection with many folders is deleted in one walk of the requests', async () => {
    const collection = newCollection('C');
    const folders = Array.from({ length: 5 }, (_, i) => newFolder(`F${i}`, collection.id));
    await saveCollection(collection);
    for (const folder of folders) {
      await saveFolder(folder);
      await saveRequest(newRequest({ collectionId: collection.id, folderId: folder.id }));
    }
    const walks = [
      countCalls(IDBObjectStore.prototype, 'openCursor', onRequests),
      countCalls(IDBObjectStore.prototype, 'getAll', onRequests),
    ];
    try {
      await deleteCollection(collection.id);
    } finally {
      walks.forEach((walk) => walk.restore());
    }
    expect(walks[0].count() + walks[1].count()).toBe(1);
    expect(await getAllRequests()).toEqual([]);
  });

  it('lists read together share one read, and a list read after a write sees the write', async () => {
    const folders = ['f1', 'f2', 'f3'];
    await saveRequests(folders.map((folderId) => newRequest({ collectionId: 'c', folderId })));
    const reads = countCalls(IDBObjectStore.prototype, 'getAll', onRequests);
    try {
      const lists = await Promise.all([
        ...folders.map(getRequestsByFolder),
        getRequestsByCollection('c'),
        getRequestsByCollection(null),
        getAllRequests(),
      ]);
      expect(lists.map((list) => list.length)).toEqual([1, 1, 1, 0, 0, 3]);
      expect(reads.count()).toBe(1);
      await saveRequest(newRequest({ collectionId: 'c', folderId: 'f1' }));
      expect(await getRequestsByFolder('f1')).toHaveLength(2);
    } finally {
      reads.restore();
    }
  });

  it('a renumbered list is written in one transaction', async () => {
    const requests = Array.from({ length: 4 }, (_, order) => newRequest({ collectionId: 'c', order }));
    const writes = countCalls(IDBDatabase.prototype, 'transaction', writesRequests);
    try {
      await saveRequests(requests.map((request, i) => ({ ...request, order: 3 - i })));
    } finally {
      writes.restore();
    }
    expect(writes.count()).toBe(1);
    expect(ids(await getRequestsByCollection('c'))).toEqual(ids(requests).reverse());
  });
});

describe('environments', () => {
  it('are listed by createdAt, ties by id, and one is marked active without touching updatedAt', async () => {
    const early = { ...newEnvironment('Early'), id: 'z', createdAt: '2024-01-01T00:00:00.000Z' };
    const tieA = { ...newEnvironment('A'), id: 'a', createdAt: '2024-02-01T00:00:00.000Z' };
    const tieB = { ...newEnvironment('B'), id: 'b', createdAt: '2024-02-01T00:00:00.000Z' };
    for (const environment of [tieB, early, tieA]) await saveEnvironment(environment);
    expect(ids(await getEnvironments())).toEqual(['z', 'a', 'b']);
    const before = await getEnvironments();
    await setActiveEnvironment('a');
    const after = await getEnvironments();
    expect(after.map((e) => e.isActive)).toEqual([false, true, false]);
    expect(after.map((e) => e.updatedAt)).toEqual(before.map((e) => e.updatedAt));
    await setActiveEnvironment(null);
    expect((await getEnvironments()).some((e) => e.isActive)).toBe(false);
  });
});
