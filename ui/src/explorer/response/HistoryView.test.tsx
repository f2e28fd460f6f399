import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReactNode } from 'react';
import { beforeAll, beforeEach, expect, it } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { freshLocalStore } from '../../../test/localStore';
import { saveResponseLog } from '../../workspace/store/history';
import type { ResponseRecord } from '../../workspace/records';
import { HistoryView } from './HistoryView';

const client = new QueryClient();
const wrapper = ({ children }: { children: ReactNode }) => (
  <QueryClientProvider client={client}>{children}</QueryClientProvider>
);
const response = (status: number, body: string): ResponseRecord => ({
  status,
  statusText: '',
  duration: 12,
  headers: { 'content-type': 'text/plain' },
  body,
  size: body.length,
  logs: [{ level: 'warn', message: `logged ${body}`, timestamp: '2026-01-01T00:00:00.000Z' }],
});

beforeAll(() => initTestLocalization());
beforeEach(() => {
  freshLocalStore();
  client.clear();
});

it('lists newest first, shows the chosen entry with its console, and drops the choice when the request changes', async () => {
  await saveResponseLog('a', response(200, 'first of a'));
  await new Promise((settle) => setTimeout(settle, 2));
  await saveResponseLog('a', response(404, 'second of a'));
  await saveResponseLog('b', response(500, 'only of b'));
  const view = render(<HistoryView requestId="a" />, { wrapper });

  const entries = await screen.findAllByRole('button');
  expect(entries.map((entry) => entry.textContent)).toEqual([
    expect.stringMatching(/^404/),
    expect.stringMatching(/^200/),
  ]);
  expect(screen.getByText('Select an entry to view')).toBeTruthy();

  await userEvent.click(entries[1]);
  expect(screen.getByText('logged first of a')).toBeTruthy();
  expect(entries[1].className).toMatch(/Mui-selected/);

  view.rerender(<HistoryView requestId="b" />);
  await screen.findByText(/^500/);
  expect(screen.getByText('Select an entry to view')).toBeTruthy();

  view.rerender(<HistoryView requestId="a" />);
  await screen.findByText(/^404/);
  expect(screen.getByText('Select an entry to view')).toBeTruthy();
  expect(screen.queryByText('logged first of a')).toBeNull();
});
