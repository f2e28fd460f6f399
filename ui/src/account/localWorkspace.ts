// The account side's one link to the local workspace: local store, explorer state and
// change queue.
import { changeQueue } from '../sync';
import {
  clearLocalData,
  explorerState,
  seedFromWorkspace,
  withUserSetDefaults,
  type UserSet,
} from '../workspace';

export type { UserSet };
export { clearLocalData };

export function toUserSet(raw: unknown): UserSet {
  return withUserSetDefaults(
    raw && typeof raw === 'object' ? (raw as Parameters<typeof withUserSetDefaults>[0]) : null,
  );
}

export function seedLocalWorkspace(doc: UserSet): Promise<void> {
  return seedFromWorkspace(doc);
}

export function resetExplorerState(): void {
  explorerState.getState().reset();
}

/** Empties the queue and waits until its stored copy is empty too. */
export function clearChangeQueue(): Promise<void> {
  changeQueue.getState().clear();
  return changeQueue.getState().persisted();
}
