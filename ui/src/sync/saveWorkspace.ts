import { writesSettled } from '../workspace/actions';
import { refreshWorkspaceInBackground } from './refreshWorkspace';
import { saveOnce, succeeded } from './saveFlight';

/**
 * Saves in the current mode ("/commit_user_set" in "change_queue", else "/save_user_set"), then
 * reloads the server's copy in the background when something was sent, unless edits arrived
 * meanwhile. Local writes already under way are waited for first: they belong in this save.
 */
export async function saveWorkspace(): Promise<boolean> {
  await writesSettled();
  const outcome = await saveOnce();
  if (outcome === 'sent') refreshWorkspaceInBackground('give up');
  return succeeded(outcome);
}
