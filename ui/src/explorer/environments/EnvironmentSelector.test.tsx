import { ThemeProvider } from '@mui/material/styles';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, expect, it, vi } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { freshLocalStore } from '../../../test/localStore';
import { buildTheme } from '../../kit/theme';
import { ACTIVE_ENVIRONMENT_KEY } from '../../lib/storage';
import { workspaceActions } from '../../workspace/actions';
import type { Environment } from '../../workspace/records';
import { getEnvironments, saveEnvironment } from '../../workspace/store/environments';
import { explorerState } from '../state/explorerState';
import { EnvironmentSelector } from './EnvironmentSelector';

// Menus and dialogs drawn by jsdom on a busy machine: generous limits on waiting, none on speed.
vi.setConfig({ testTimeout: 60_000 });
configure({ asyncUtilTimeout: 15_000 });

let client: QueryClient;

const environment = (id: string, name: string, createdAt: string): Environment => ({
  id,
  name,
  isActive: false,
  variables: [],
  createdAt,
  updatedAt: createdAt,
});
const staging = environment('staging', 'Staging', '2026-01-01T00:00:00.000Z');
const production = environment('production', 'Production', '2026-01-02T00:00:00.000Z');

async function showSelector() {
  for (const one of [staging, production]) await saveEnvironment(one);
  render(
    <ThemeProvider theme={buildTheme('light', 'ltr', 'en')}>
      <QueryClientProvider client={client}>
        <EnvironmentSelector />
      </QueryClientProvider>
    </ThemeProvider>,
  );
  const selector = screen.getByRole('combobox', { name: 'Environment' });
  await waitFor(() => expect(client.getQueryData(['environments'])).toBeTruthy());
  return selector;
}

async function pick(selector: HTMLElement, entry: string) {
  await userEvent.click(selector);
  await userEvent.click(within(await screen.findByRole('listbox')).getByRole('option', { name: entry }));
}

beforeAll(() => initTestLocalization());
beforeEach(() => {
  freshLocalStore();
  localStorage.clear();
  client = new QueryClient();
});
afterEach(() => {
  cleanup();
  explorerState.getState().reset();
});

it('lists no environment, the environments by name and the manager, and records a choice', async () => {
  const selector = await showSelector();
  expect(selector.textContent).toBe('No Environment');
  await userEvent.click(selector);
  const options = within(await screen.findByRole('listbox')).getAllByRole('option');
  expect(options.map((option) => option.textContent)).toEqual([
    'No Environment',
    'Staging',
    'Production',
    'Manage Environments',
  ]);
  await userEvent.click(options[2]);

  await waitFor(() => expect(selector.textContent).toBe('Production'));
  expect(explorerState.getState().activeEnvironmentId).toBe('production');
  await waitFor(() => expect(localStorage.getItem(ACTIVE_ENVIRONMENT_KEY)).toBe('production'));
  expect((await getEnvironments()).map((one) => one.isActive)).toEqual([false, true]);

  await pick(selector, 'No Environment');
  await waitFor(() => expect(localStorage.getItem(ACTIVE_ENVIRONMENT_KEY)).toBe('__none__'));
  expect(explorerState.getState().activeEnvironmentId).toBeNull();
});

it('opens the manager from its entry and keeps the environment chosen before', async () => {
  const selector = await showSelector();
  await pick(selector, 'Staging');
  await waitFor(() => expect(selector.textContent).toBe('Staging'));

  await pick(selector, 'Manage Environments');
  expect(await screen.findByRole('dialog', { name: 'Manage Environments' })).toBeTruthy();
  expect(selector.textContent).toBe('Staging');
  expect(explorerState.getState().activeEnvironmentId).toBe('staging');
});

it('shows No Environment once the active environment is deleted, though it stays the choice', async () => {
  const selector = await showSelector();
  await pick(selector, 'Production');
  await waitFor(() => expect(selector.textContent).toBe('Production'));

  await act(() => workspaceActions(client).deleteEnvironment('production'));
  await waitFor(() => expect(selector.textContent).toBe('No Environment'));
  // Deleting does not choose: the choice stays until the user makes another.
  expect(explorerState.getState().activeEnvironmentId).toBe('production');
});

it('brings back the environment remembered on this machine once the list has loaded', async () => {
  localStorage.setItem(ACTIVE_ENVIRONMENT_KEY, 'staging');
  const selector = await showSelector();
  await waitFor(() => expect(selector.textContent).toBe('Staging'));
  expect(explorerState.getState().activeEnvironmentId).toBe('staging');
});
