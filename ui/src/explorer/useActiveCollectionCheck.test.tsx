import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { freshLocalStore } from '../../test/localStore';
import { workspaceActions } from '../workspace/actions';
import { newCollection } from '../workspace/factories';
import { explorerState } from './state/explorerState';
import { useActiveCollectionCheck } from './useActiveCollectionCheck';

const client = new QueryClient();
const wrapper = ({ children }: { children: ReactNode }) => (
  <QueryClientProvider client={client}>{children}</QueryClientProvider>
);

beforeEach(() => {
  freshLocalStore();
  client.clear();
});
afterEach(() => explorerState.getState().reset());

it('deleting the active collection clears it as active; another deletion leaves it', async () => {
  const actions = workspaceActions(client);
  const kept = newCollection('Kept');
  const gone = newCollection('Gone');
  await actions.saveCollection(kept);
  await actions.saveCollection(gone);
  renderHook(() => useActiveCollectionCheck(), { wrapper });

  act(() => explorerState.getState().setActiveCollection(kept.id));
  await act(() => actions.deleteCollection(gone.id));
  expect(explorerState.getState().activeCollectionId).toBe(kept.id);

  await act(() => actions.deleteCollection(kept.id));
  await waitFor(() => expect(explorerState.getState().activeCollectionId).toBeNull());
});
