import type { UserSet } from '../api/wireRecords';
import { queryClient } from '../lib/queryClient';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { seedFromWorkspace } from '../workspace/store/workspaceDocument';
import { clearReloadNeeded } from './reloadNeeded';
import { runAfterSeed, runBeforeSeed } from './seedHooks';

/**
 * Makes the server's document the workspace: every sign-in, the session check and every reload
 * end here. The local store is replaced first, so a failed write leaves the last document and the
 * local records as they were; the screens read again only once both hold the new copy.
 * `stillWanted`, asked once waiting edits have been written, can call the load off.
 */
export async function adoptServerDocument(
  document: UserSet,
  stillWanted: () => boolean = () => true,
): Promise<boolean> {
  await runBeforeSeed();
  if (!stillWanted()) return false;
  await seedFromWorkspace(document);
  useWorkspaceStore.getState().set_user_set(document);
  // The local store now holds all the server has.
  clearReloadNeeded();
  await runAfterSeed();
  await queryClient.invalidateQueries();
  return true;
}
