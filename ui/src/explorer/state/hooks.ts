import { useEffect, useMemo, useRef, useState } from 'react';
import { useWorkspaceActions } from '../../workspace/actions';
import { addWorkspaceChangeListener } from '../../workspace/changeListeners';
import { getRequest } from '../../workspace/store/tree';
import { ontoStored, startDraftAutosave, type DraftAutosave } from './draftAutosave';
import { explorerState } from './explorerState';
import { closeTabsOfDeletedRequests, startTabPersistence } from './tabPersistence';

/**
 * While the explorer page is shown: restores the tabs, then keeps the stored layout current.
 * True once the restore has finished, so that later start-up steps do not race it.
 */
export function useTabPersistence(): boolean {
  const [restored, setRestored] = useState(false);
  useEffect(() => startTabPersistence(explorerState, () => setRestored(true)), []);
  return restored;
}

const DELETIONS = new Set(['delete_request', 'delete_folder', 'delete_collection']);

/** While the explorer page is shown: deleting a request, folder or collection closes its tabs. */
export function useClosingDeletedTabs(): void {
  useEffect(
    () =>
      addWorkspaceChangeListener((change) => {
        if (DELETIONS.has(change.kind)) void closeTabsOfDeletedRequests(explorerState);
      }),
    [],
  );
}

export type DraftSaves = Pick<DraftAutosave, 'saveNow' | 'flush' | 'acceptCurrent'>;

/**
 * While the explorer page is shown: saves the edited request 800 ms after the last edit, and
 * writes a save still waiting when the page closes. `saveNow` serves the save shortcut; `flush`
 * and `acceptCurrent` the loads from the server.
 */
export function useDraftAutosave(): DraftSaves {
  const { saveRequest } = useWorkspaceActions();
  const running = useRef<DraftAutosave | null>(null);
  useEffect(() => {
    const autosave = startDraftAutosave(explorerState, ontoStored(saveRequest, getRequest));
    running.current = autosave;
    return () => {
      running.current = null;
      void autosave.stop();
    };
  }, [saveRequest]);
  return useMemo(
    () => ({
      saveNow: () => running.current?.saveNow() ?? Promise.resolve(),
      flush: () => running.current?.flush() ?? Promise.resolve(),
      acceptCurrent: () => running.current?.acceptCurrent(),
    }),
    [],
  );
}
