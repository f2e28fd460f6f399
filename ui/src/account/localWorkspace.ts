// The account side's one link to the local workspace (local store, explorer state, change
// queue). Until the local store, explorer state and change queue land, their steps do nothing.
import { withUserSetDefaults, type UserSet } from '../workspace';

export type { UserSet };

export function toUserSet(raw: unknown): UserSet {
  return withUserSetDefaults(raw && typeof raw === 'object' ? (raw as Parameters<typeof withUserSetDefaults>[0]) : null);
}

export async function seedLocalWorkspace(_doc: UserSet): Promise<void> {}

export function resetExplorerState(): void {}

export async function clearChangeQueue(): Promise<void> {}

export async function clearLocalData(): Promise<void> {}
