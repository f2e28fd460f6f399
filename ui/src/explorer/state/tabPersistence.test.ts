import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { addWorkspaceChangeListener, type WorkspaceChange } from '../../workspace/changeListeners';
import { newRequest } from '../../workspace/factories';
import type { ApiRequest } from '../../workspace/records';
import { getTabsState, saveTabsState } from '../../workspace/store/tabs';
import { deleteRequest, saveRequest } from '../../workspace/store/tree';
import { freshLocalStore } from '../../../test/localStore';
import { createExplorerState } from './explorerState';
import { closeTabsOfDeletedRequests, rebuildTabsFromStore, startTabPersistence } from './tabPersistence';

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

/** Settles once the stored tabs are back and later changes are being stored. */
function start(explorer: ReturnType<typeof createExplorerState>): Promise<void> {
  return new Promise((restored) => stops.push(startTabPersistence(explorer, restored)));
}

/** Each stored layout change is reported once it is written. */
const reported = (count: number) => vi.waitFor(() => expect(changes).toHaveLength(count));

const layout = (explorer: ReturnType<typeof createExplorerState>) =>
  explorer.getState().openTabs.map((tab) => [tab.requestId, Boolean(tab.pinned)]);

it('restores stored tabs, skipping deleted requests, with pins first and a missing active id falling back to the last', async () => {
  await stored('a', 'b', 'c');
  await saveTabsState(['a', 'gone', 'b', 'c'], 'gone', ['c']);
  const explorer = createExplorerState();
  await start(explorer);
  expect(layout(explorer)).toEqual([
    ['c', true],
    ['a', false],
    ['b', false],
  ]);
  expect(explorer.getState().activeTabId).toBe('b');
  expect(explorer.getState().draftRequest?.name).toBe('b');
  // The restore itself is not a change.
  expect(changes).toEqual([]);
});

it('stores nothing before the restore has finished, then every layout change', async () => {
  const [a, b] = await stored('a', 'b');
  await saveTabsState(['a'], 'a', []);
  const explorer = createExplorerState();
  const restored = start(explorer);
  // An empty start state, changed before the restore finished, is not written over the stored tabs.
  explorer.getState().setIsExecuting(true);
  await restored;
  expect(await getTabsState()).toEqual({ openTabIds: ['a'], activeTabId: 'a', pinnedTabIds: [] });

  explorer.getState().openTab(b);
  explorer.getState().togglePin('b');
  explorer.getState().patchDraftRequest({ url: 'not a layout change' });
  await reported(2);
  expect(await getTabsState()).toEqual({ openTabIds: ['b', 'a'], activeTabId: 'b', pinnedTabIds: ['b'] });
  expect(changes).toEqual([{ kind: 'none' }, { kind: 'none' }]);

  explorer.getState().openTab(a);
  await reported(3);
  expect((await getTabsState())?.activeTabId).toBe('a');
});

it('completes the restore when nothing was stored', async () => {
  const [a] = await stored('a');
  const explorer = createExplorerState();
  await start(explorer);
  explorer.getState().openTab(a);
  await reported(1);
  expect(await getTabsState()).toEqual({ openTabIds: ['a'], activeTabId: 'a', pinnedTabIds: [] });
});

it('after a load, tabs keep their place and pin, take the stored request over their draft, and vanished ones close', async () => {
  const [a, b, c] = await stored('a', 'b', 'c');
  const explorer = createExplorerState();
  for (const request of [a, b, c]) explorer.getState().openTab(request);
  explorer.getState().togglePin('c');
  explorer.getState().openTab(b);
  explorer.getState().patchDraftRequest({ url: 'stale draft' });
  await saveRequest({ ...b, url: 'reloaded' });
  await deleteRequest('a');
  await rebuildTabsFromStore(explorer);
  expect(layout(explorer)).toEqual([
    ['c', true],
    ['b', false],
  ]);
  expect(explorer.getState().activeTabId).toBe('b');
  expect(explorer.getState().draftRequest?.url).toBe('reloaded');
});

it('closes the tabs of requests a deletion removed', async () => {
  const [a, b] = await stored('a', 'b');
  const explorer = createExplorerState();
  explorer.getState().openTab(a);
  explorer.getState().openTab(b);
  await deleteRequest('b');
  await closeTabsOfDeletedRequests(explorer);
  expect(layout(explorer)).toEqual([['a', false]]);
  expect(explorer.getState().draftRequest?.id).toBe('a');
});
