import { useStore } from 'zustand';
import { createStore } from 'zustand/vanilla';
import { addWorkspaceChangeListener } from '../workspace/changeListeners';
import { currentOwner, forgetUnsaved, rememberUnsaved } from './unsavedMark';

export type SyncStatus = 'idle' | 'syncing' | 'saved' | 'error';

export interface SyncState {
  dirty: boolean;
  status: SyncStatus;
  /** End of the last successful save, in milliseconds since 1970. */
  lastSyncedAt: number | null;
  pendingWorkspaceRefresh: boolean;
  /**
   * Counts local edits. A save or refresh notes it when it starts: a different count at its end
   * means an edit arrived meanwhile, which the save did not carry and a refresh must not erase.
   */
  edits: number;
  markDirty(): void;
  setStatus(status: SyncStatus): void;
  markSynced(): void;
  /**
   * A save that started when `edits` was this count has succeeded: saved, unless edits arrived
   * while it ran, which keep the workspace unsaved for the next save.
   */
  markSavedUpTo(edits: number): void;
  requestWorkspaceRefresh(): void;
  consumeWorkspaceRefresh(): boolean;
}

/** The page's save status. */
export const syncState = createStore<SyncState>()((set, get) => ({
  dirty: false,
  status: 'idle',
  lastSyncedAt: null,
  pendingWorkspaceRefresh: false,
  edits: 0,
  markDirty() {
    const owner = currentOwner();
    if (owner) rememberUnsaved(owner);
    set({ dirty: true, status: 'idle', edits: get().edits + 1 });
  },
  setStatus: (status) => set({ status }),
  markSynced() {
    forgetUnsaved();
    set({ dirty: false, status: 'saved', lastSyncedAt: Date.now() });
  },
  markSavedUpTo(edits) {
    if (get().edits === edits) get().markSynced();
    else set({ status: 'idle', lastSyncedAt: Date.now() });
  },
  requestWorkspaceRefresh: () => set({ pendingWorkspaceRefresh: true }),
  consumeWorkspaceRefresh() {
    const pending = get().pendingWorkspaceRefresh;
    set({ pendingWorkspaceRefresh: false });
    return pending;
  },
}));

export function useSyncState<T>(selector: (state: SyncState) => T): T {
  return useStore(syncState, selector);
}

/** Asks for a refresh the next time the API Explorer page opens (after a mock export). */
export const requestWorkspaceRefresh = (): void => syncState.getState().requestWorkspaceRefresh();

/** Every local edit marks the workspace changed; returns the function that stops listening. */
export function registerSyncStatus(): () => void {
  return addWorkspaceChangeListener(() => syncState.getState().markDirty());
}
