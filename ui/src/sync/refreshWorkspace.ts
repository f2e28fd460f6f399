import { adoptServerDocument } from './adopt';
import { changeQueue } from './changeQueue';
import { saveOnce, succeeded } from './saveFlight';
import { fetchWithStoredToken, hasAccessToken } from './serverCalls';
import { syncState } from './syncState';

let refreshing = false;

const hasUnsavedWork = (): boolean => syncState.getState().dirty || changeQueue.getState().changes.length > 0;

/**
 * What a refresh does with local edits not yet on the server: save them first, or give up
 * (the refresh that follows a save, which must not start another save).
 */
export type UnsavedWork = 'save first' | 'give up';

/**
 * Replaces the local workspace with the server's copy. Never over unsaved edits: they are saved
 * first, and an edit that lands while the document is on its way calls the load off.
 */
export async function refreshWorkspace(unsaved: UnsavedWork = 'save first'): Promise<boolean> {
  if (!hasAccessToken() || refreshing) return false;
  refreshing = true;
  try {
    if (hasUnsavedWork()) {
      if (unsaved === 'give up' || !succeeded(await saveOnce()) || hasUnsavedWork()) return false;
    }
    const edits = syncState.getState().edits;
    const document = await fetchWithStoredToken();
    const untouched = () =>
      syncState.getState().edits === edits && changeQueue.getState().changes.length === 0;
    if (!untouched()) return false;
    return await adoptServerDocument(document, untouched);
  } catch {
    return false;
  } finally {
    refreshing = false;
  }
}

/** Started and not waited for; a failure is silent. */
export function refreshWorkspaceInBackground(unsaved: UnsavedWork = 'save first'): void {
  void refreshWorkspace(unsaved);
}
