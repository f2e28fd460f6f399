import type { StoreApi } from 'zustand/vanilla';
import { reportWorkspaceChange } from '../../workspace/changeListeners';
import { getTabsState, saveTabsState } from '../../workspace/store/tabs';
import { getRequestsById } from '../../workspace/store/tree';
import type { ExplorerState, OpenTab } from './explorerState';

/** What the stored tab layout holds: ids, order, pins and the active tab. */
function layoutOf({ openTabs, activeTabId }: ExplorerState): string {
  return JSON.stringify([openTabs.map((tab) => [tab.requestId, Boolean(tab.pinned)]), activeTabId]);
}

/** Reads the stored tab layout back into the explorer, skipping requests that no longer exist. */
export async function restoreStoredTabs(explorer: StoreApi<ExplorerState>): Promise<void> {
  const stored = await getTabsState();
  if (!stored || stored.openTabIds.length === 0) return;
  // One read for all of them, so a hundred stored tabs open about as fast as one.
  const requests = await getRequestsById(stored.openTabIds);
  const tabs = requests.flatMap((request): OpenTab[] =>
    request
      ? [
          {
            requestId: request.id,
            draft: request,
            response: null,
            pinned: stored.pinnedTabIds.includes(request.id),
          },
        ]
      : [],
  );
  if (tabs.length > 0) explorer.getState().restoreTabs(tabs, stored.activeTabId);
}

/**
 * After a load from the server: each open tab takes its request as now stored, keeping its
 * place, pin and response; tabs of requests the load removed close. A draft made before the
 * load can then never be saved over the reloaded record.
 */
export async function rebuildTabsFromStore(explorer: StoreApi<ExplorerState>): Promise<void> {
  const { openTabs, activeTabId } = explorer.getState();
  if (openTabs.length === 0) return;
  const requests = await getRequestsById(openTabs.map((tab) => tab.requestId));
  const tabs = openTabs.flatMap((tab, i): OpenTab[] => {
    const request = requests[i];
    return request ? [{ ...tab, draft: request }] : [];
  });
  explorer.getState().restoreTabs(tabs, activeTabId);
}

/** Closes the tabs whose requests are no longer stored (after a deletion with its cascade). */
export async function closeTabsOfDeletedRequests(explorer: StoreApi<ExplorerState>): Promise<void> {
  const { openTabs } = explorer.getState();
  const requests = await getRequestsById(openTabs.map((tab) => tab.requestId));
  openTabs.forEach((tab, i) => {
    if (!requests[i]) explorer.getState().closeTab(tab.requestId);
  });
}

/**
 * Restores the tabs, then stores every change of the layout and reports it as a workspace
 * change without operation. Nothing is stored before the restore has finished, so an empty
 * start never overwrites the stored tabs; `onRestored` runs once the restore has finished.
 * Returns the function that stops it.
 */
export function startTabPersistence(
  explorer: StoreApi<ExplorerState>,
  onRestored: () => void = () => undefined,
): () => void {
  let stopped = false;
  let unsubscribe = (): void => undefined;
  // Saves run one after another so the stored layout ends as the latest one.
  let saving: Promise<void> = Promise.resolve();

  const restored = restoreStoredTabs(explorer).catch((error: unknown) =>
    console.error('[API Explorer] failed to restore tabs', error),
  );
  void restored.then(() => {
    if (stopped) return;
    onRestored();
    let saved = layoutOf(explorer.getState());
    unsubscribe = explorer.subscribe((state) => {
      const layout = layoutOf(state);
      if (layout === saved) return;
      saved = layout;
      const { openTabs, activeTabId } = state;
      const ids = openTabs.map((tab) => tab.requestId);
      const pinned = openTabs.filter((tab) => tab.pinned).map((tab) => tab.requestId);
      saving = saving
        .then(() => saveTabsState(ids, activeTabId, pinned))
        .then(
          () => reportWorkspaceChange({ kind: 'none' }),
          (error: unknown) => console.error('[API Explorer] failed to save tabs', error),
        );
    });
  });

  return () => {
    stopped = true;
    unsubscribe();
  };
}
