import type { ApiRequest, KeyValueRow, RequestBody } from '../src/workspace/records';

/** A stored-looking request for tests; only the fields a test names differ. */
export function makeRequest(fields: Partial<ApiRequest> = {}): ApiRequest {
  return {
    id: 'req-1',
    collectionId: null,
    folderId: null,
    name: 'Request',
    method: 'GET',
    url: 'http://example.test/',
    auth: null,
    headers: [],
    params: [],
    body: { type: 'none', content: '' },
    preScript: '',
    postScript: '',
    order: 0,
    timeout: null,
    createdAt: '2026-01-01T00:00:00.000Z',
    updatedAt: '2026-01-01T00:00:00.000Z',
    ...fields,
  };
}

export const row = (key: string, value: string, enabled = true): KeyValueRow => ({ key, value, enabled });

export const jsonBody = (content: string): RequestBody => ({ type: 'json', content });
