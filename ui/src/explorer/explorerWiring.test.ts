import { QueryClient } from '@tanstack/react-query';
import { beforeEach, expect, it } from 'vitest';
import { explorerState } from './state/explorerState';
import { workspaceKeys } from '../workspace/queryKeys';
import type { ResponseRecord } from '../workspace/records';
import { explorerPipelineDeps } from './explorerWiring';
import { useGlobalVariables } from '../workspace/globalVariables';
import { makeRequest, row } from '../../test/records';

const record = (status: number): ResponseRecord => ({
  status,
  statusText: '',
  duration: 1,
  headers: {},
  body: '',
  size: 0,
});

beforeEach(() => explorerState.getState().reset());

it('attaches a result to the tab of its request and shows it only while that request is on show', () => {
  const deps = explorerPipelineDeps(new QueryClient());
  explorerState.getState().openTab(makeRequest({ id: 'a' }));
  explorerState.getState().openTab(makeRequest({ id: 'b' }));
  deps.attachResponse('a', record(201));
  let state = explorerState.getState();
  expect(state.openTabs.find((tab) => tab.requestId === 'a')?.response?.status).toBe(201);
  expect(state.activeResponse).toBeNull();
  deps.attachResponse('b', record(202));
  state = explorerState.getState();
  expect(state.activeResponse?.status).toBe(202);
  explorerState.getState().openTab(makeRequest({ id: 'a' }));
  expect(explorerState.getState().activeResponse?.status).toBe(201);
});

it('substitutes with the cached environment and collection and the global variables at send time', () => {
  const client = new QueryClient();
  client.setQueryData(workspaceKeys.environments, [
    {
      id: 'env',
      name: 'E',
      isActive: true,
      variables: [row('host', 'env.test')],
      createdAt: '',
      updatedAt: '',
    },
  ]);
  client.setQueryData(workspaceKeys.collections, [
    {
      id: 'col',
      name: 'C',
      order: 0,
      variables: [row('path', 'items'), row('host', 'col.test')],
      createdAt: '',
      updatedAt: '',
    },
  ]);
  useGlobalVariables.getState().setVariables([row('scheme', 'https')]);
  explorerState.getState().setActiveEnvironment('env');
  const substitute = explorerPipelineDeps(client).substitution(makeRequest({ collectionId: 'col' }));
  expect(substitute('{{scheme}}://{{host}}/{{path}}')).toBe('https://env.test/items');
});
