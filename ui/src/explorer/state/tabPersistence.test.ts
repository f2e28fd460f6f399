import { afterEach, beforeEach, expect, it } from 'vitest';
import { addWorkspaceChangeListener, type WorkspaceChange } from '../../workspace/changeListeners';
import { newRequest } from '../../workspace/factories';
import type { ApiRequest } from '../../workspace/records';
import { getTabsState, saveTabsState } from '../../workspace/store/tabs';
import { saveRequest } from '../../workspace/store/tree';
import { freshLocalStore } from '../../../test/localStore';
import { createExplorerState } from './explorerState';
import { startTabPersistence } from './tabPersistence';

let changes: WorkspaceChange[];
let stops: (() => void)[];

beforeEach(() => {
  freshLocalStore();
  changes = [];
  stops = [addWorkspaceChangeListener((change) => changes.push(change))];
});
afterEach(() => stops.forEach((stop) => stop()));

async function stored(...names: string[]): Promise<ApiRequest[]> {
  const requests = names.map((name) => ({ ...newRequest({ name }), id: name }));
  for (const request of requests) await saveRequest(request);
  return requests;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

it('restores stored tabs, skipping deleted requests, with pins first and a missing active id falling back to the last', async () => {
  await stored('a', 'b', 'c');
  await saveTabsState(['a', 'gone', 'b', 'c'], 'gone', ['c']);
  const explorer = createExplorerState();
  stops.push(startTabPersistence(explorer));
  await settle();
  const state = explorer.getState();
  expect(state.openTabs.map((tab) => [tab.requestId, Boolean(tab.pinned)])).toEqual([
    ['c', true],
    ['a', false],
    ['b', false],
  ]);
  expect(state.activeTabId).toBe('b');
  expect(state.draftRequest?.name).toBe('b');
  // The restore itself is not a change.
  expect(changes).toEqual([]);
});

it('stores nothing before the restore has finished, then every layout change', async () => {
  const [a, b] = await stored('a', 'b');
  await saveTabsState(['a'], 'a', []);
  const explorer = createExplorerState();
  stops.push(startTabPersistence(explorer));
  // An empty start state, changed before the restore finished, is not written over the stored tabs.
  explorer.getState().setIsExecuting(true);
  await settle();
  expect(await getTabsState()).toEqual({ openTabIds: ['a'], activeTabId: 'a', pinnedTabIds: [] });

  explorer.getState().openTab(b);
  explorer.getState().togglePin('b');
  explorer.getState().patchDraftRequest({ url: 'not a layout change' });
  await settle();
  expect(await getTabsState()).toEqual({ openTabIds: ['b', 'a'], activeTabId: 'b', pinnedTabIds: ['b'] });
  expect(changes).toEqual([{ kind: 'none' }, { kind: 'none' }]);

  explorer.getState().openTab(a);
  await settle();
  expect((await getTabsState())?.activeTabId).toBe('a');
  expect(changes).toHaveLength(3);
});

it('completes the restore when nothing was stored', async () => {
  const [a] = await stored('a');
  const explorer = createExplorerState();
  stops.push(startTabPersistence(explorer));
  await settle();
  explorer.getState().openTab(a);
  await settle();
  expect(await getTabsState()).toEqual({ openTabIds: ['a'], activeTabId: 'a', pinnedTabIds: [] });
});
