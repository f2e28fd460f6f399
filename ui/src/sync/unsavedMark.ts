import { UNSAVED_WORKSPACE_KEY, local } from '../lib/storage';
import { useWorkspaceStore } from '../workspace/serverDocument';

/** Whose unsaved edits the local store holds: an account and one of its workspaces. */
export interface WorkspaceOwner {
  account: string;
  workspace: string;
}

/** The owner of the workspace document last received, or none before any sign-in. */
export function currentOwner(): WorkspaceOwner | null {
  const document = useWorkspaceStore.getState().workspace;
  return document ? { account: document.user.id, workspace: document.id } : null;
}

export const sameOwner = (a: WorkspaceOwner, b: WorkspaceOwner): boolean =>
  a.account === b.account && a.workspace === b.workspace;

/**
 * The local edits outlive the page (they are in the local store), so the mark that they are
 * unsaved does too: the start-up load then saves them before it takes the server's copy.
 */
export function rememberUnsaved(owner: WorkspaceOwner): void {
  local.write(UNSAVED_WORKSPACE_KEY, JSON.stringify(owner));
}

export function forgetUnsaved(): void {
  local.remove(UNSAVED_WORKSPACE_KEY);
}

export function readUnsaved(): WorkspaceOwner | null {
  try {
    const parsed: unknown = JSON.parse(local.read(UNSAVED_WORKSPACE_KEY) ?? '');
    const { account, workspace } = (parsed ?? {}) as Partial<WorkspaceOwner>;
    return typeof account === 'string' && typeof workspace === 'string' ? { account, workspace } : null;
  } catch {
    return null;
  }
}
