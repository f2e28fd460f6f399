import { beforeEach, describe, expect, it } from 'vitest';
import { newRequest } from '../factories';
import { freshLocalStore } from '../../../test/localStore';
import { defaultUserSet, withUserSetDefaults } from '../../api/userSet';
import type { Incoming, UserSet } from '../../api/wireRecords';
import { saveResponseLog, getResponseLogs } from './history';
import { getTabsState, saveTabsState } from './tabs';
import {
  getAllFolders,
  getCollections,
  getRequest,
  getRequestsByCollection,
  getRequestsByFolder,
  saveRequest,
} from './tree';
import { getEnvironments } from './environments';
import { buildWorkspaceSnapshot, clearLocalData, seedFromWorkspace } from './workspaceDocument';
import { readStoredChangeOps, replaceStoredChangeOps } from './changeQueueStore';

beforeEach(freshLocalStore);

const nested: Incoming<UserSet> = {
  id: 'ws',
  name: 'Team',
  globals: [{ any: 'thing' }],
  active_environment_id: 'e1',
  collections: [
    {
      id: 'c1',
      name: 'One',
      variables: [{ key: 'k', value: 'v' }],
      requests: [{ id: 'r1', name: 'Direct' }],
      folders: [
        {
          id: 'f1',
          name: 'Outer',
          requests: [
            {
              id: 'r2',
              name: 'In outer',
              body: { type: 'form_data', form_data: [{ key: 'a', value: 'b', enabled: false }] },
            },
          ],
          folders: [{ id: 'f2', name: 'Inner', requests: [{ id: 'r3', name: 'In inner', method: 'POST' }] }],
        },
      ],
    },
    { id: 'c0', name: 'Two' },
  ],
  environments: [{ id: 'e1', name: 'Dev', variables: [{ key: 'host', value: 'h', enabled: true }] }],
  open_tabs: { open_tab_ids: ['r1', 'r3'], active_tab_id: 'r3' },
};

describe('seedFromWorkspace', () => {
  it('stores collections, nested folders and requests with their order and parentage', async () => {
    await seedFromWorkspace(nested);
    expect((await getCollections()).map((c) => [c.id, c.order])).toEqual([
      ['c1', 0],
      ['c0', 1],
    ]);
    const folders = await getAllFolders();
    expect(folders.find((f) => f.id === 'f2')).toMatchObject({
      collectionId: 'c1',
      parentFolderId: 'f1',
      order: 0,
    });
    expect(await getRequestsByFolder('f2')).toMatchObject([
      { id: 'r3', collectionId: 'c1', folderId: 'f2', method: 'POST' },
    ]);
    expect(await getRequest('r2')).toMatchObject({
      body: { type: 'form-data', formData: [{ key: 'a', value: 'b', enabled: false }] },
    });
    expect(await getEnvironments()).toMatchObject([{ id: 'e1', isActive: false }]);
    expect(await getTabsState()).toEqual({ openTabIds: ['r1', 'r3'], activeTabId: 'r3', pinnedTabIds: [] });
  });

  it('replaces the workspace but keeps history, the queue and an existing tab layout', async () => {
    await saveTabsState(['x'], 'x', ['x']);
    await saveResponseLog('old', {
      status: 200,
      statusText: '',
      duration: 0,
      headers: {},
      body: '',
      size: 0,
    });
    await replaceStoredChangeOps([{ id: 'op', createdAt: '2024-01-01T00:00:00.000Z' }]);
    await seedFromWorkspace({ collections: [{ id: 'old-c', name: 'Old', requests: [{ id: 'old' }] }] });
    await seedFromWorkspace(nested);
    expect(await getRequest('old')).toBeUndefined();
    expect((await getCollections()).map((c) => c.id)).toEqual(['c1', 'c0']);
    expect(await getResponseLogs('old')).toHaveLength(1);
    expect(await readStoredChangeOps()).toHaveLength(1);
    expect(await getTabsState()).toEqual({ openTabIds: ['x'], activeTabId: 'x', pinnedTabIds: ['x'] });
  });

  it('keeps requests that belong to no collection, which the document cannot carry', async () => {
    const loose = newRequest();
    await saveRequest(loose);
    await seedFromWorkspace(nested);
    expect((await getRequestsByCollection(null)).map((r) => r.id)).toEqual([loose.id]);
  });
});

describe('buildWorkspaceSnapshot', () => {
  it('sends nested folders flat at the first level, leaves out uncollected requests and passes other members through', async () => {
    await seedFromWorkspace(nested);
    await saveRequest(newRequest({ name: 'Loose' }));
    const base = withUserSetDefaults(nested);
    const snapshot = await buildWorkspaceSnapshot(base);
    expect(snapshot.collections.map((c) => c.id)).toEqual(['c1', 'c0']);
    const [one] = snapshot.collections;
    expect(one.folders.map((f) => [f.id, f.folders, f.requests.map((r) => r.id)])).toEqual([
      ['f1', [], ['r2']],
      ['f2', [], ['r3']],
    ]);
    expect(one.requests.map((r) => r.name)).toEqual(['Direct']);
    expect(one).toMatchObject({ auth: null, variables: [{ key: 'k', value: 'v', enabled: true }] });
    expect(JSON.stringify(snapshot)).not.toContain('Loose');
    expect(snapshot).toMatchObject({
      id: 'ws',
      name: 'Team',
      globals: [{ any: 'thing' }],
      active_environment_id: 'e1',
    });
    expect(snapshot.environments).toEqual([
      { id: 'e1', name: 'Dev', variables: [{ key: 'host', value: 'h', enabled: true }] },
    ]);
  });

  it('takes open tabs from the stored layout, without pins, else keeps the document', async () => {
    const doc = { ...defaultUserSet(), open_tabs: { open_tab_ids: ['a'], active_tab_id: 'a' } };
    expect((await buildWorkspaceSnapshot(doc)).open_tabs).toEqual({
      open_tab_ids: ['a'],
      active_tab_id: 'a',
    });
    await saveTabsState(['b', 'c'], 'c', ['c']);
    expect((await buildWorkspaceSnapshot(doc)).open_tabs).toEqual({
      open_tab_ids: ['b', 'c'],
      active_tab_id: 'c',
    });
    expect((await buildWorkspaceSnapshot(defaultUserSet())).name).toBe('Local Workspace');
  });
});

it('clearLocalData empties all seven stores', async () => {
  await seedFromWorkspace(nested);
  await saveResponseLog('r1', { status: 200, statusText: '', duration: 0, headers: {}, body: '', size: 0 });
  await replaceStoredChangeOps([{ id: 'op', createdAt: '2024-01-01T00:00:00.000Z' }]);
  await clearLocalData();
  expect(await getCollections()).toEqual([]);
  expect(await getAllFolders()).toEqual([]);
  expect(await getEnvironments()).toEqual([]);
  expect(await getRequest('r1')).toBeUndefined();
  expect(await getResponseLogs('r1')).toEqual([]);
  expect(await getTabsState()).toBeUndefined();
  expect(await readStoredChangeOps()).toEqual([]);
});
