import { refreshWorkspaceInBackground } from './refreshWorkspace';
import { saveOnce } from './saveFlight';

/**
 * Saves in the current mode ("/commit_user_set" in "change_queue", else "/save_user_set"), then
 * reloads the server's copy in the background, unless edits arrived meanwhile.
 */
export async function saveWorkspace(): Promise<boolean> {
  const saved = await saveOnce();
  if (saved) refreshWorkspaceInBackground('give up');
  return saved;
}
