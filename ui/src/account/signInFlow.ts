// The steps every kind of sign-in, the session check and sign-out share.
import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { queryClient } from '../shell/queryClient';
import { useAuthStore } from './authStore';
import { restoreSession } from './accountCalls';
import {
  clearChangeQueue,
  clearLocalData,
  resetExplorerState,
  seedLocalWorkspace,
  type UserSet,
} from './localWorkspace';
import {
  ACCESS_TOKEN_KEY,
  LOGIN_COOKIE_TOKEN_KEY,
  PENDING_INVITE_KEY,
  POST_LOGIN_REDIRECT_KEY,
  local,
  session,
} from './storage';
import { useWorkspaceStore } from './workspaceStore';

export const HOME_PATH = '/api-explorer';

/** Where a finished sign-in goes; a saved target is used once. */
export function takeSignInTarget(): string {
  return session.take(POST_LOGIN_REDIRECT_KEY) || HOME_PATH;
}

export function rememberSignInTarget(pathAndQuery: string): void {
  session.write(POST_LOGIN_REDIRECT_KEY, pathAndQuery);
}

export function pendingInvite(): string | null {
  return session.read(PENDING_INVITE_KEY) || null;
}

declare global {
  interface Window {
    dataLayer?: unknown[];
  }
}

/** Tells the tag manager (when one is loaded) that an account was just created. */
export function sendSignupEvent(): void {
  window.dataLayer = window.dataLayer ?? [];
  window.dataLayer.push({ event: 'Signup' });
}

export async function completeSignIn(
  workspace: UserSet,
  navigate: (to: string, options: { replace: boolean }) => void,
) {
  useWorkspaceStore.getState().set_user_set(workspace);
  await seedLocalWorkspace(workspace);
  await queryClient.invalidateQueries();
  useAuthStore.getState().setUser(workspace.user);
  navigate(takeSignInTarget(), { replace: true });
}

export type SessionStatus = 'checking' | 'authenticated' | 'unauthenticated';

export async function checkSession(): Promise<SessionStatus> {
  try {
    const workspace = await restoreSession();
    useWorkspaceStore.getState().set_user_set(workspace);
    useAuthStore.getState().setUser(workspace.user);
    await seedLocalWorkspace(workspace);
    await queryClient.invalidateQueries();
    return 'authenticated';
  } catch {
    useAuthStore.getState().setUser(null);
    return 'unauthenticated';
  }
}

/** Runs the session check once per mounted screen, even when the screen is drawn twice. */
export function useSessionCheck(): SessionStatus {
  const [status, setStatus] = useState<SessionStatus>('checking');
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void checkSession().then(setStatus);
  }, []);
  return status;
}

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
  resetExplorerState();
  await clearChangeQueue();
  queryClient.clear();
  await clearLocalData().catch(() => {});
  navigate('/login', { replace: true });
}

export function useSignOut(): (closeMenu?: () => void) => Promise<void> {
  const navigate = useNavigate();
  return (closeMenu) => signOut(navigate, closeMenu);
}
