import type { Change } from './changes';

/** A local edit with its change operation, or a change without one (the tab layout). */
export type WorkspaceChange = Change | { kind: 'none' };

export type WorkspaceChangeListener = (change: WorkspaceChange) => void;

const listeners: WorkspaceChangeListener[] = [];

/** Listeners are called in registration order; the returned function removes this one. */
export function addWorkspaceChangeListener(listener: WorkspaceChangeListener): () => void {
  listeners.push(listener);
  return () => {
    const at = listeners.indexOf(listener);
    if (at >= 0) listeners.splice(at, 1);
  };
}

export function reportWorkspaceChange(change: WorkspaceChange): void {
  for (const listener of [...listeners]) listener(change);
}
