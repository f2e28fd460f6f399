import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { newRequest } from '../../workspace/factories';
import { getRequest, saveRequest } from '../../workspace/store/tree';
import { freshLocalStore } from '../../../test/localStore';
import { explorerState } from './explorerState';
import { useDraftAutosave } from './hooks';

const client = new QueryClient();
const wrapper = ({ children }: { children: ReactNode }) => (
  <QueryClientProvider client={client}>{children}</QueryClientProvider>
);

beforeEach(freshLocalStore);
afterEach(() => explorerState.getState().reset());

it('closing the explorer page stores the edit still waiting for its automatic save', async () => {
  const request = newRequest({ collectionId: 'c' });
  await saveRequest(request);
  const page = renderHook(() => useDraftAutosave(), { wrapper });
  act(() => {
    explorerState.getState().openTab(request);
    explorerState.getState().patchDraftRequest({ url: 'https://typed.just.now' });
  });
  page.unmount();
  await waitFor(async () => expect((await getRequest(request.id))?.url).toBe('https://typed.just.now'));
});

it('the save shortcut stores the draft at once', async () => {
  const request = newRequest({ collectionId: 'c' });
  await saveRequest(request);
  const page = renderHook(() => useDraftAutosave(), { wrapper });
  act(() => {
    explorerState.getState().openTab(request);
    explorerState.getState().patchDraftRequest({ name: 'Saved by shortcut' });
  });
  await page.result.current.saveNow();
  expect((await getRequest(request.id))?.name).toBe('Saved by shortcut');
  page.unmount();
});
