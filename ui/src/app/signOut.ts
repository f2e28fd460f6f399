// Sign-out reaches into every part that holds the account's workspace, so the app composes it.
import { useNavigate } from 'react-router';
import { useAuthStore } from '../account/authStore';
import { explorerState } from '../explorer/state/explorerState';
import { queryClient } from '../lib/queryClient';
import { ACCESS_TOKEN_KEY, LOGIN_COOKIE_TOKEN_KEY, local } from '../lib/storage';
import { changeQueue } from '../sync/changeQueue';
import { forgetUnsaved } from '../sync/unsavedMark';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { clearLocalData } from '../workspace/store/workspaceDocument';

/** Leaves nothing of the workspace behind; settings kept in local storage stay. */
export async function signOut(
  navigate: (to: string, options: { replace: boolean }) => void,
  closeMenu?: () => void,
) {
  closeMenu?.();
  local.remove(ACCESS_TOKEN_KEY);
  local.remove(LOGIN_COOKIE_TOKEN_KEY);
  useAuthStore.getState().logout();
  useWorkspaceStore.getState().reset();
  explorerState.getState().reset();
  // The queue's stored copy is emptied too before the local data goes.
  changeQueue.getState().clear();
  await changeQueue.getState().persisted();
  // Nothing unsaved is left to carry into the next sign-in: the local data goes below.
  forgetUnsaved();
  queryClient.clear();
  await clearLocalData().catch(() => {});
  navigate('/login', { replace: true });
}

export function useSignOut(): (closeMenu?: () => void) => Promise<void> {
  const navigate = useNavigate();
  return (closeMenu) => signOut(navigate, closeMenu);
}
