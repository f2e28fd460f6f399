// The steps of the join page: restore the sign-in, put pending work safely on the server, join,
// and take the joined workspace's document.
import { restoreSession } from '../api/account';
import type { UserProfile } from '../api/wireRecords';
import { joinWorkspace } from '../api/workspaces';
import { PENDING_INVITE_KEY, POST_LOGIN_REDIRECT_KEY, session } from '../lib/storage';
import { adoptServerDocument } from '../sync/adopt';
import { fetchWithStoredToken } from '../sync/serverCalls';
import { adoptSignedInDocument, unsavedWorkWaiting } from '../sync/signInAdoption';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { joinPath } from './inviteLink';

export type JoinStatus = 'checking' | 'joining' | 'success' | 'error';

/** What the join needs from the sign-in state, which belongs to another feature. */
export interface JoinSession {
  setUser(user: UserProfile | null): void;
  /** Asked before another account's unsaved edits on this browser are discarded. */
  confirmDiscard(): Promise<boolean>;
}

export type JoinOutcome = 'signed out' | 'joined';

/**
 * Signed out: remembers the invitation for the sign-in that follows and answers "signed out".
 * Signed in: joins and answers "joined". No id, or any failure of the join, rejects.
 */
export async function runJoin(
  inviteId: string,
  signIn: JoinSession,
  onJoining: () => void,
): Promise<JoinOutcome> {
  if (inviteId === '') throw new Error('No invitation id');
  let document;
  try {
    document = await restoreSession();
  } catch {
    session.write(PENDING_INVITE_KEY, inviteId);
    session.write(POST_LOGIN_REDIRECT_KEY, joinPath(inviteId));
    return 'signed out';
  }
  useWorkspaceStore.getState().set_user_set(document);
  signIn.setUser(document.user);
  onJoining();
  // Work not yet on the server belongs to the workspace being left: it goes there first, or the
  // join stops, rather than a stale queue being committed into the shared workspace later.
  if (unsavedWorkWaiting() && (await adoptSignedInDocument(document, signIn.confirmDiscard)) !== 'adopted') {
    throw new Error('Unsaved work could not be saved before joining');
  }
  await joinWorkspace(inviteId);
  const joined = await fetchWithStoredToken();
  await adoptServerDocument(joined);
  signIn.setUser(joined.user);
  session.remove(PENDING_INVITE_KEY);
  return 'joined';
}
