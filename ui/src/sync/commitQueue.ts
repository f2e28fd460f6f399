import { changeQueue } from './changeQueue';
import { notify } from './notices';
import type { SaveOutcome } from './saveFlight';
import { commitUserSet, hasAccessToken } from './serverCalls';
import { syncState } from './syncState';

/** Sends the queued operations ("/commit_user_set"). */
export async function commitQueue(): Promise<SaveOutcome> {
  const state = syncState.getState();
  const queue = changeQueue.getState();
  if (!hasAccessToken() || queue.changes.length === 0) {
    state.markSynced();
    return 'nothing to send';
  }
  const edits = state.edits;
  state.setStatus('syncing');
  const changes = queue.beginSend();
  let results;
  try {
    results = await commitUserSet(changes);
  } catch {
    changeQueue.getState().endSend(false);
    syncState.getState().setStatus('error');
    return 'failed';
  }
  const rejected = results.filter((result) => result.success !== true);
  if (rejected.length > 0) {
    console.error('[commit] some changes were rejected by the server', rejected);
    notify('error', 'sync.commitPartialError', "{{count}} changes couldn't be saved", {
      count: rejected.length,
      defaultValue_one: "{{count}} change couldn't be saved",
    });
  }
  // Rejected operations go too: the server has answered for each, and a retry would fail again.
  changeQueue.getState().endSend(true);
  syncState.getState().markSavedUpTo(edits);
  return 'sent';
}
