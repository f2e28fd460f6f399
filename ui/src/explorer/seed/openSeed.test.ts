import { QueryClient } from '@tanstack/react-query';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { freshLocalStore } from '../../../test/localStore';
import { row } from '../../../test/records';
import { workspaceActions } from '../../workspace/actions';
import { addWorkspaceChangeListener, type WorkspaceChange } from '../../workspace/changeListeners';
import { newCollection } from '../../workspace/factories';
import { getCollections, getRequestsByCollection, saveCollection } from '../../workspace/store/tree';
import { MOCK_REQUESTS, storeSeededRequest } from './openSeed';

let changes: WorkspaceChange['kind'][];
let stopListening: () => void;
let actions: ReturnType<typeof workspaceActions>;

beforeEach(() => {
  freshLocalStore();
  changes = [];
  stopListening = addWorkspaceChangeListener((change) => changes.push(change.kind));
  actions = workspaceActions(new QueryClient());
});
afterEach(() => stopListening());

it('makes "Mock Requests" after the other collections and stores the request in it, recording both', async () => {
  await saveCollection(newCollection('Shop', 0));
  await saveCollection(newCollection('Users', 1));
  const request = await storeSeededRequest(
    { name: 'Create order', method: 'post', url: '{{mockUrl}}/orders', bodyJson: '{"id": 1}' },
    actions,
  );
  const mock = (await getCollections()).find((collection) => collection.name === MOCK_REQUESTS);
  expect(mock).toMatchObject({ order: 2, variables: [] });
  expect(request).toMatchObject({
    collectionId: mock?.id,
    folderId: null,
    name: 'Create order',
    method: 'POST',
    url: '{{mockUrl}}/orders',
    body: { type: 'json', content: '{"id": 1}' },
  });
  expect((await getRequestsByCollection(mock!.id)).map((stored) => stored.id)).toEqual([request.id]);
  expect(changes).toEqual(['create_collection', 'create_request']);
});

it('reuses "Mock Requests" for a second seed; an empty name makes "New Request" with no body', async () => {
  await storeSeededRequest({ name: 'First', method: 'GET', url: 'https://a.test/' }, actions);
  changes = [];
  const second = await storeSeededRequest(
    { name: '', method: '', url: 'https://b.test/', bodyJson: '' },
    actions,
  );
  const mocks = (await getCollections()).filter((collection) => collection.name === MOCK_REQUESTS);
  expect(mocks).toHaveLength(1);
  expect(second).toMatchObject({ name: 'New Request', method: 'GET', body: { type: 'none' } });
  expect(await getRequestsByCollection(mocks[0].id)).toHaveLength(2);
  expect(changes).toEqual(['update_collection', 'create_request']);
});

it.each([
  [
    'appended when the collection has no such variable',
    [row('other', 'x')],
    [row('other', 'x'), row('mockUrl', 'https://mock.test/m1')],
  ],
  [
    'replacing the variable of that key, enabled again',
    [row('mockUrl', 'https://old.test', false), row('other', 'x')],
    [row('mockUrl', 'https://mock.test/m1'), row('other', 'x')],
  ],
])('sets the mock base URL as a collection variable: %s', async (_, before, after) => {
  await saveCollection({ ...newCollection(MOCK_REQUESTS, 0), variables: before });
  await storeSeededRequest(
    {
      name: 'Ping',
      method: 'GET',
      url: '{{mockUrl}}/ping',
      mockUrlVar: 'mockUrl',
      mockBaseUrl: 'https://mock.test/m1',
    },
    actions,
  );
  const [mock] = await getCollections();
  expect(mock.variables).toEqual(after);
});
