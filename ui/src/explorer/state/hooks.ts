import { useEffect, useMemo, useRef } from 'react';
import { useWorkspaceActions } from '../../workspace/actions';
import { startDraftAutosave, type DraftAutosave } from './draftAutosave';
import { explorerState } from './explorerState';
import { startTabPersistence } from './tabPersistence';

/** While the explorer page is shown: restores the tabs, then keeps the stored layout current. */
export function useTabPersistence(): void {
  useEffect(() => startTabPersistence(explorerState), []);
}

/**
 * While the explorer page is shown: saves the edited request 800 ms after the last edit, and
 * writes a save still waiting when the page closes. `saveNow` serves the save shortcut.
 */
export function useDraftAutosave(): Pick<DraftAutosave, 'saveNow'> {
  const { saveRequest } = useWorkspaceActions();
  const running = useRef<DraftAutosave | null>(null);
  useEffect(() => {
    const autosave = startDraftAutosave(explorerState, saveRequest);
    running.current = autosave;
    return () => {
      running.current = null;
      void autosave.stop();
    };
  }, [saveRequest]);
  return useMemo(() => ({ saveNow: () => running.current?.saveNow() ?? Promise.resolve() }), []);
}
