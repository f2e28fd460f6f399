// Sign-out reaches into every part that holds the account's workspace, so the app composes it.
import { useNavigate } from 'react-router';
import { useAuthStore } from '../account/authStore';
import { explorerState } from '../explorer/state/explorerState';
import { confirm } from '../kit/confirm';
import { i18n } from '../lib/localization';
import { queryClient } from '../lib/queryClient';
import { ACCESS_TOKEN_KEY, LOGIN_COOKIE_TOKEN_KEY, local } from '../lib/storage';
import { changeQueue } from '../sync/changeQueue';
import { saveOnce, succeeded } from '../sync/saveFlight';
import { runBeforeSeed } from '../sync/seedHooks';
import { syncState } from '../sync/syncState';
import { forgetUnsaved } from '../sync/unsavedMark';
import { writesSettled } from '../workspace/actions';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { clearLocalData } from '../workspace/store/workspaceDocument';

/** Asked when the unsaved work could not be saved: signing out would lose it. */
export function confirmDiscardOnLogout(): Promise<boolean> {
  return confirm({
    title: i18n.t(
      'userMenu.logoutUnsaved',
      'Your changes could not be saved to the server. Log out anyway and discard them?',
    ),
    confirmLabel: i18n.t('userMenu.logout', 'Logout'),
    destructive: true,
  });
}

/**
 * Unsaved edits and queued operations go to the server before anything is cleared; true when
 * there were none, they were saved, or the user agreed to lose them.
 */
async function settleUnsavedWork(confirmDiscard: () => Promise<boolean>): Promise<boolean> {
  // The draft's automatic save and writes under way belong to the work being saved.
  await runBeforeSeed();
  await writesSettled();
  const waiting = syncState.getState().dirty || changeQueue.getState().changes.length > 0;
  if (!waiting) return true;
  // A plain save: the refresh that follows an ordinary save would refill what sign-out clears.
  if (succeeded(await saveOnce())) return true;
  return confirmDiscard();
}

/**
 * Leaves nothing of the workspace behind; settings kept in local storage stay. Nothing unsaved is
 * lost silently: it is saved first, and if that fails the user is asked; a "no" keeps them signed in.
 */
export async function signOut(
  navigate: (to: string, options: { replace: boolean }) => void,
  closeMenu?: () => void,
  confirmDiscard: () => Promise<boolean> = confirmDiscardOnLogout,
) {
  closeMenu?.();
  if (!(await settleUnsavedWork(confirmDiscard))) return;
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
  syncState.setState({ dirty: false, status: 'idle' });
  queryClient.clear();
  await clearLocalData().catch(() => {});
  navigate('/login', { replace: true });
}

export function useSignOut(): (closeMenu?: () => void) => Promise<void> {
  const navigate = useNavigate();
  return (closeMenu) => signOut(navigate, closeMenu);
}
