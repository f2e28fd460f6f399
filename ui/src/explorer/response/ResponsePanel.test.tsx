import { createTheme, ThemeProvider } from '@mui/material';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReactNode } from 'react';
import { afterEach, beforeAll, beforeEach, expect, it } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { freshLocalStore } from '../../../test/localStore';
import { saveResponseLog } from '../../workspace/store/history';
import type { ResponseRecord } from '../../workspace/records';
import { explorerState } from '../state/explorerState';
import { ResponsePanel } from './ResponsePanel';

const client = new QueryClient();
const wrapper = ({ children }: { children: ReactNode }) => (
  <ThemeProvider theme={createTheme()}>
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  </ThemeProvider>
);
const record = (fields: Partial<ResponseRecord>): ResponseRecord => ({
  status: 200,
  statusText: 'OK',
  duration: 35,
  headers: {},
  body: '',
  size: 0,
  ...fields,
});

beforeAll(() => initTestLocalization());
beforeEach(() => {
  freshLocalStore();
  client.clear();
});
afterEach(() => explorerState.getState().reset());

it('shows the newest history entry until a response is active, then the active one with its console count', async () => {
  await saveResponseLog('r1', record({ status: 404, statusText: 'Not Found', body: '{}', size: 2 }));
  act(() => explorerState.getState().setActiveRequest('r1'));
  render(<ResponsePanel available={600} />, { wrapper });

  expect((await screen.findByTestId('response-status')).textContent).toBe('404 Not Found');
  expect(screen.getByTestId('response-type').textContent).toBe('JSON');
  expect(screen.getByRole('tab', { name: 'Console' })).toBeTruthy();

  const logs = ['a', 'b'].map((message) => ({
    level: 'log' as const,
    message,
    timestamp: '2026-01-01T00:00:00.000Z',
  }));
  act(() =>
    explorerState
      .getState()
      .setActiveResponse(
        record({ headers: { 'content-type': 'text/html' }, body: '<p>hi</p>', size: 1536, logs }),
      ),
  );
  const chips = within(screen.getByTestId('response-chips'));
  expect(chips.getByTestId('response-status').textContent).toBe('200 OK');
  expect(chips.getByTestId('response-duration').textContent).toBe('35 ms');
  expect(chips.getByTestId('response-size').textContent).toBe('1.5 KB');
  expect(chips.getByTestId('response-type').textContent).toBe('HTML');
  expect(screen.getByTitle('response-html').getAttribute('sandbox')).toBe('');

  await userEvent.click(screen.getByRole('tab', { name: 'Console (2)' }));
  expect(screen.getByTestId('response-console').textContent).toBe('logalogb');

  act(() => explorerState.getState().setIsExecuting(true));
  expect(screen.getByText('Loading…')).toBeTruthy();
  expect(screen.queryByTestId('response-chips')).toBeNull();
});
