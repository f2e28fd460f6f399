import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { beforeEach, expect, it } from 'vitest';
import { workspaceActions } from './actions';
import { newCollection, newRequest } from './factories';
import { useCollections, useFolders, useRequests, useResponseLogs } from './queries';
import { saveResponseLog } from './store/history';
import { saveRequest } from './store/tree';
import { freshLocalStore } from '../../test/localStore';

let client: QueryClient;
const wrapper = ({ children }: { children: ReactNode }) => (
  <QueryClientProvider client={client}>{children}</QueryClientProvider>
);

beforeEach(() => {
  freshLocalStore();
  client = new QueryClient();
});

it('local lists stay until a write action refreshes them', async () => {
  const { result } = renderHook(() => useCollections(), { wrapper });
  await waitFor(() => expect(result.current.data).toEqual([]));
  expect(client.getQueryState(['collections'])?.isInvalidated).toBe(false);
  await workspaceActions(client).saveCollection(newCollection('C'));
  await waitFor(() => expect(result.current.data?.map((c) => c.name)).toEqual(['C']));
});

it('the uncollected requests are their own entry and folders wait for an id', async () => {
  const loose = newRequest();
  await saveRequest(loose);
  const { result } = renderHook(() => ({ uncollected: useRequests(null), folders: useFolders(null) }), {
    wrapper,
  });
  await waitFor(() => expect(result.current.uncollected.data?.map((r) => r.id)).toEqual([loose.id]));
  expect(client.getQueryData(['requests', '__uncollected__'])).toHaveLength(1);
  expect(result.current.folders.fetchStatus).toBe('idle');
});

it('the history is read again each time it is shown', async () => {
  const first = renderHook(() => useResponseLogs('r'), { wrapper });
  await waitFor(() => expect(first.result.current.data).toEqual([]));
  first.unmount();
  await saveResponseLog('r', { status: 204, statusText: '', duration: 0, headers: {}, body: '', size: 0 });
  const second = renderHook(() => useResponseLogs('r'), { wrapper });
  await waitFor(() => expect(second.result.current.data?.map((log) => log.response.status)).toEqual([204]));
});
