// The account side's one link to the local workspace (local store, explorer state, change
// queue). The explorer state and the change queue have not landed yet; their sign-out steps
// do nothing until they do.
import { clearLocalData, seedFromWorkspace, withUserSetDefaults, type UserSet } from '../workspace';

export type { UserSet };
export { clearLocalData };

export function toUserSet(raw: unknown): UserSet {
  return withUserSetDefaults(raw && typeof raw === 'object' ? (raw as Parameters<typeof withUserSetDefaults>[0]) : null);
}

export function seedLocalWorkspace(doc: UserSet): Promise<void> {
  return seedFromWorkspace(doc);
}

export function resetExplorerState(): void {}

export async function clearChangeQueue(): Promise<void> {}
