// The steps every kind of sign-in and the session check share.
import { useEffect, useRef, useState } from 'react';
import type { UserSet } from '../api/wireRecords';
import { restoreSession } from '../api/account';
import { PENDING_INVITE_KEY, POST_LOGIN_REDIRECT_KEY, session } from '../lib/storage';
import { adoptServerDocument } from '../sync/adopt';
import { useAuthStore } from './authStore';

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
  await adoptServerDocument(workspace);
  useAuthStore.getState().setUser(workspace.user);
  navigate(takeSignInTarget(), { replace: true });
}

export type SessionStatus = 'checking' | 'authenticated' | 'unauthenticated';

export async function checkSession(): Promise<SessionStatus> {
  try {
    const workspace = await restoreSession();
    await adoptServerDocument(workspace);
    useAuthStore.getState().setUser(workspace.user);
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
