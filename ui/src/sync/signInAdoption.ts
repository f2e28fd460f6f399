// The load that follows every sign-in and session check, when the local store may still hold
// edits a previous run did not get onto the server.
import type { UserSet } from '../api/wireRecords';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { adoptServerDocument } from './adopt';
import { changeQueue } from './changeQueue';
import { refreshWorkspace } from './refreshWorkspace';
import { saveOnce, succeeded } from './saveFlight';
import { syncState } from './syncState';
import { forgetUnsaved, readUnsaved, sameOwner } from './unsavedMark';

/** The load's outcome: the server's copy taken, the local copy kept, or the sign-in refused. */
export type SignInLoad = 'adopted' | 'kept local' | 'declined';

/** Whether this browser holds edits that some account has not saved yet. */
export const unsavedWorkWaiting = (): boolean => readUnsaved() !== null;

/** Unsaved work of another account: its queued operations must never reach this account. */
async function discardUnsavedWork(): Promise<void> {
  forgetUnsaved();
  changeQueue.getState().clear();
  await changeQueue.getState().persisted();
  syncState.setState({ dirty: false, status: 'idle' });
}

/**
 * Takes the signed-in account's document. Edits this account left unsaved are saved first and
 * the server's copy then reloaded; if that save fails the local copy stays, unsaved, behind
 * "Retry". Edits another account left are discarded only when `confirmDiscard` agrees; else
 * nothing changes and the sign-in is declined.
 */
export async function adoptSignedInDocument(
  document: UserSet,
  confirmDiscard: () => Promise<boolean>,
): Promise<SignInLoad> {
  const unsaved = readUnsaved();
  if (unsaved && !sameOwner(unsaved, { account: document.user.id, workspace: document.id })) {
    if (!(await confirmDiscard())) return 'declined';
    await discardUnsavedWork();
  } else if (unsaved) {
    useWorkspaceStore.getState().set_user_set(document);
    await changeQueue.getState().hydrate();
    if (!succeeded(await saveOnce())) {
      const failed = syncState.getState();
      failed.markDirty();
      failed.setStatus('error');
      return 'kept local';
    }
    return (await refreshWorkspace('give up')) ? 'adopted' : 'kept local';
  }
  await adoptServerDocument(document);
  return 'adopted';
}
