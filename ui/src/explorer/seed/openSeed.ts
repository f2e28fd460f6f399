import type { WorkspaceActions } from '../../workspace/actions';
import { newCollection, newRequest } from '../../workspace/factories';
import type { ApiRequest, Collection, KeyValueRow } from '../../workspace/records';
import type { RequestSeed } from '../../workspace/requestSeed';
import { getCollections } from '../../workspace/store/tree';

/** The collection every request handed over from Mockwell lands in. */
export const MOCK_REQUESTS = 'Mock Requests';

/** The variable rows with `key` set to `value`: an existing row of that key is replaced, else one is appended. */
function withVariable(rows: readonly KeyValueRow[], key: string, value: string): KeyValueRow[] {
  const row: KeyValueRow = { key, value, enabled: true };
  return rows.some((existing) => existing.key === key)
    ? rows.map((existing) => (existing.key === key ? row : existing))
    : [...rows, row];
}

/**
 * Stores a handed-over request as a new direct request of "Mock Requests" (made, at the end of
 * the collections, when missing), with the mock's base URL as a collection variable when the
 * seed names one. The write actions record the changes, mark the workspace changed and refresh
 * the lists. Returns the new request, for the page to open.
 */
export async function storeSeededRequest(
  seed: RequestSeed,
  actions: Pick<WorkspaceActions, 'saveCollection' | 'saveRequest'>,
): Promise<ApiRequest> {
  const collections = await getCollections();
  let collection: Collection =
    collections.find((existing) => existing.name === MOCK_REQUESTS) ??
    newCollection(MOCK_REQUESTS, collections.length);
  if (seed.mockUrlVar && seed.mockBaseUrl)
    collection = {
      ...collection,
      variables: withVariable(collection.variables, seed.mockUrlVar, seed.mockBaseUrl),
    };
  await actions.saveCollection(collection);

  const request: ApiRequest = {
    ...newRequest({ collectionId: collection.id, name: seed.name || 'New Request' }),
    method: seed.method.toUpperCase() || 'GET',
    url: seed.url,
  };
  if (seed.bodyJson) request.body = { type: 'json', content: seed.bodyJson };
  await actions.saveRequest(request);
  return request;
}
