import { defaultUserSet } from '../api/userSet';
import type { UserSet } from '../api/wireRecords';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { buildWorkspaceSnapshot } from '../workspace/store/workspaceDocument';
import { clearReloadNeeded, isReloadNeeded } from './reloadNeeded';
import type { SaveOutcome } from './saveFlight';
import { fetchWithStoredToken, hasAccessToken, saveUserSet } from './serverCalls';
import { syncState } from './syncState';

/**
 * The local workspace over the server's latest document, keeping the collections that only the
 * server has (neither the local store nor the document loaded before knew of them): an import
 * whose reload failed.
 */
async function snapshotOverLatest(): Promise<UserSet> {
  const known = new Set((useWorkspaceStore.getState().workspace?.collections ?? []).map((c) => c.id));
  const latest = await fetchWithStoredToken();
  useWorkspaceStore.getState().set_user_set(latest);
  const snapshot = await buildWorkspaceSnapshot(latest);
  const local = new Set(snapshot.collections.map((c) => c.id));
  const onlyOnServer = latest.collections.filter((c) => !known.has(c.id) && !local.has(c.id));
  return { ...snapshot, collections: [...snapshot.collections, ...onlyOnServer] };
}

/** Sends the whole local workspace ("/save_user_set"). */
export async function saveSnapshot(): Promise<SaveOutcome> {
  const state = syncState.getState();
  if (!hasAccessToken()) {
    state.markSynced();
    return 'nothing to send';
  }
  const edits = state.edits;
  state.setStatus('syncing');
  try {
    const reloading = isReloadNeeded();
    const snapshot = reloading
      ? await snapshotOverLatest()
      : await buildWorkspaceSnapshot(useWorkspaceStore.getState().workspace ?? defaultUserSet());
    await saveUserSet(snapshot);
    if (reloading) clearReloadNeeded();
  } catch {
    syncState.getState().setStatus('error');
    return 'failed';
  }
  syncState.getState().markSavedUpTo(edits);
  return 'sent';
}
