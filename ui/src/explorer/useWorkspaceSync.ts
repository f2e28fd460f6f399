import { useEffect } from 'react';
import { addSeedHooks } from '../sync/seedHooks';
import { changeQueue } from '../sync/changeQueue';
import { refreshWorkspaceInBackground } from '../sync/refreshWorkspace';
import { saveWorkspace } from '../sync/saveWorkspace';
import { syncState } from '../sync/syncState';
import { installSaveShortcut } from './saveShortcut';
import { explorerState } from './state/explorerState';
import { useClosingDeletedTabs, useDraftAutosave } from './state/hooks';
import { rebuildTabsFromStore } from './state/tabPersistence';

/**
 * While the explorer page is open: the queue is read back and a refresh asked for elsewhere
 * runs; the draft is saved automatically and tabs of deleted requests close (the page itself
 * restores and stores the tabs, `useTabPersistence`); every load from the server first writes the waiting draft and then rebuilds
 * the tabs from what it stored; Ctrl/Cmd+S saves the draft and then the workspace.
 */
export function useWorkspaceSync(): void {
  useClosingDeletedTabs();
  const drafts = useDraftAutosave();

  useEffect(() => {
    const refreshWanted = syncState.getState().consumeWorkspaceRefresh();
    // The refresh looks at the queue, so it waits for the stored operations.
    void changeQueue
      .getState()
      .hydrate()
      .then(() => {
        if (refreshWanted) refreshWorkspaceInBackground();
      });
  }, []);

  useEffect(
    () =>
      addSeedHooks({
        beforeSeed: drafts.flush,
        async afterSeed() {
          await rebuildTabsFromStore(explorerState);
          drafts.acceptCurrent();
        },
      }),
    [drafts],
  );

  useEffect(
    () =>
      installSaveShortcut(async () => {
        try {
          await drafts.saveNow();
        } catch (error) {
          console.error('[API Explorer] saving the request failed', error);
          return;
        }
        await saveWorkspace();
      }),
    [drafts],
  );
}
