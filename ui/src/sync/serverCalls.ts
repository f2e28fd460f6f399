// The sync engine's three calls to the server.
import { fetchWorkspace } from '../api/account';
import { apiClient, type ApiEnvelope } from '../api/client';
import type { UserSet } from '../api/wireRecords';
import { ACCESS_TOKEN_KEY, local } from '../lib/storage';
import type { ChangeOp } from './changeOps';

/** One element of a commit's `results`; only `success` is read. */
export interface CommitResult {
  success?: unknown;
  [member: string]: unknown;
}

export const hasAccessToken = (): boolean => Boolean(local.read(ACCESS_TOKEN_KEY));

/** Any 2xx answer counts as saved, whatever its body. */
export async function saveUserSet(workspace: UserSet): Promise<void> {
  await apiClient().post('/save_user_set', { payload: { workspace, dashboard: {} } });
}

/** The results of a commit; a missing list counts as empty. */
export async function commitUserSet(changes: readonly ChangeOp[]): Promise<CommitResult[]> {
  const answer = await apiClient().post<Partial<ApiEnvelope> | undefined>('/commit_user_set', { changes });
  const results = answer?.data?.results;
  return Array.isArray(results) ? (results as CommitResult[]) : [];
}

export async function fetchWithStoredToken(): Promise<UserSet> {
  if (!hasAccessToken()) throw new Error('No token');
  return fetchWorkspace();
}
