// The account side's one link to the local workspace (records, local store, explorer state,
// change queue). Until the data layer (issue 5) lands, the document is kept as the server sent
// it and the local steps do nothing.
import type { UserProfile } from './profiles';

export interface UserSet {
  user: UserProfile;
  [member: string]: unknown;
}

const EMPTY_PROFILE: UserProfile = {
  id: '',
  login_name: '',
  email: '',
  display_name: '',
  role: '',
  is_active: true,
};

export function toUserSet(raw: unknown): UserSet {
  const doc = raw && typeof raw === 'object' ? (raw as Record<string, unknown>) : {};
  const user = doc.user && typeof doc.user === 'object' ? (doc.user as Partial<UserProfile>) : {};
  return { ...doc, user: { ...EMPTY_PROFILE, ...user } };
}

export async function seedLocalWorkspace(_doc: UserSet): Promise<void> {}

export function resetExplorerState(): void {}

export async function clearChangeQueue(): Promise<void> {}

export async function clearLocalData(): Promise<void> {}
