// The steps every kind of sign-in and the session check share.
import { useEffect, useRef, useState } from 'react';
import type { UserSet } from '../api/wireRecords';
import { restoreSession } from '../api/account';
import { confirm } from '../kit/confirm';
import { i18n } from '../lib/localization';
import {
  ACCESS_TOKEN_KEY,
  LOGIN_COOKIE_TOKEN_KEY,
  PENDING_INVITE_KEY,
  POST_LOGIN_REDIRECT_KEY,
  local,
  session,
} from '../lib/storage';
import { adoptServerDocument } from '../sync/adopt';
import { adoptSignedInDocument, unsavedWorkWaiting } from '../sync/signInAdoption';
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
  // Unsaved edits left on this browser are settled by the session check of the signed-in
  // frame, where they can be saved first or, being another account's, discarded on request.
  if (!unsavedWorkWaiting()) await adoptServerDocument(workspace);
  useAuthStore.getState().setUser(workspace.user);
  navigate(takeSignInTarget(), { replace: true });
}

export type SessionStatus = 'checking' | 'authenticated' | 'unauthenticated';

/** Asks before the unsaved edits another account left on this browser are thrown away. */
export function confirmDiscardOtherAccountWork(): Promise<boolean> {
  return confirm({
    title: i18n.t('sync.discardOtherTitle', 'Discard unsaved changes?'),
    message: i18n.t(
      'sync.discardOtherMessage',
      'This browser holds changes that another account has not saved to the server. Signing in discards them.',
    ),
    confirmLabel: i18n.t('sync.discardOtherConfirm', 'Discard and sign in'),
    destructive: true,
  });
}

export async function checkSession(
  confirmDiscard: () => Promise<boolean> = confirmDiscardOtherAccountWork,
): Promise<SessionStatus> {
  try {
    const workspace = await restoreSession();
    if ((await adoptSignedInDocument(workspace, confirmDiscard)) === 'declined') {
      // The other account's edits stay; this account is signed out again so it cannot touch them.
      local.remove(ACCESS_TOKEN_KEY);
      local.remove(LOGIN_COOKIE_TOKEN_KEY);
      useAuthStore.getState().setUser(null);
      return 'unauthenticated';
    }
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
