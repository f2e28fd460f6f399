import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { beforeAll, expect, it } from 'vitest';
import { envelope, fakeServer } from '../../test/fakeServer';
import { initTestLocalization } from '../../test/localization';
import { useNotificationStore } from '../kit/notification';
import { useDeleteEndpoint, useSaveEndpoint } from './mockMutations';

const fields = {
  name: 'n',
  method: 'GET',
  endpoint: 'e',
  status_code: 200,
  content_type: 'application/json',
  headers: {},
  body: {},
};

const wrapper = ({ children }: { children: ReactNode }) => (
  <QueryClientProvider client={new QueryClient({ defaultOptions: { mutations: { retry: false } } })}>
    {children}
  </QueryClientProvider>
);

beforeAll(() => initTestLocalization());

const notice = () => {
  const { message, severity } = useNotificationStore.getState();
  return { message, severity };
};

it('makes no call without a selected server and says to select one', async () => {
  const server = fakeServer({});
  const { result } = renderHook(() => useSaveEndpoint(null), { wrapper });
  await act(() => result.current.mutateAsync(fields).catch(() => undefined));
  expect(server.calls).toEqual([]);
  expect(notice()).toEqual({ message: 'Select a mock server first.', severity: 'error' });
});

it.each([
  [
    'a refusal with the server msg',
    { status: 400, body: { code: 1, msg: 'Endpoint not found', http_code: 404, data: {} } },
    'Endpoint not found',
  ],
  ['a refusal without one', { status: 500, body: '' }, 'Could not delete the endpoint.'],
  ['a 2xx answer refusing with removed 0', envelope({ removed: 0 }), 'Could not delete the endpoint.'],
])('tells %s', async (_case, answer, message) => {
  fakeServer({ '/remove_mock_item': answer });
  const { result } = renderHook(() => useDeleteEndpoint('g'), { wrapper });
  await act(() => result.current.mutateAsync('e1').catch(() => undefined));
  expect(notice()).toEqual({ message, severity: 'error' });
});

it('says "Endpoint saved." after a save', async () => {
  const server = fakeServer({ '/save_mock_item': envelope({ saved: true }) });
  const { result } = renderHook(() => useSaveEndpoint('g'), { wrapper });
  await act(() => result.current.mutateAsync(fields));
  expect(server.calls[0].body).toEqual({ guid: 'g', ...fields });
  expect(notice()).toEqual({ message: 'Endpoint saved.', severity: 'success' });
});
