import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { cleanup, configure, render, screen, waitFor, within } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, beforeAll, beforeEach, expect, it, vi } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { freshLocalStore } from '../../../test/localStore';
import { ConfirmDialog } from '../../kit/confirm';
import { addWorkspaceChangeListener, type WorkspaceChange } from '../../workspace/changeListeners';
import type { Environment } from '../../workspace/records';
import { getEnvironments, saveEnvironment } from '../../workspace/store/environments';
import { ManageEnvironmentsDialog } from './ManageEnvironmentsDialog';

// Whole dialogs drawn by jsdom on a busy machine: generous limits on waiting, none on speed.
vi.setConfig({ testTimeout: 60_000 });
configure({ asyncUtilTimeout: 15_000 });

let client: QueryClient;
let user: UserEvent;
let changes: string[];
let stopListening: () => void;

const environment = (id: string, name: string, createdAt: string): Environment => ({
  id,
  name,
  isActive: false,
  variables: [{ key: 'base', value: `https://${id}.test`, enabled: true }],
  createdAt,
  updatedAt: createdAt,
});

/** The dialog behind a button that opens it, as the selector has it. */
function Harness() {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button onClick={() => setOpen(true)}>open</button>
      <ManageEnvironmentsDialog open={open} onClose={() => setOpen(false)} />
      <ConfirmDialog />
    </>
  );
}

async function openWith(...environments: Environment[]) {
  for (const one of environments) await saveEnvironment(one);
  render(
    <QueryClientProvider client={client}>
      <Harness />
    </QueryClientProvider>,
  );
  await screen.findByRole('dialog', { name: 'Manage Environments' });
  await screen.findByRole('textbox', { name: 'Environment Name' });
}

const list = () => within(screen.getByRole('list', { name: 'Environments' }));
const nameField = () => screen.getByRole<HTMLInputElement>('textbox', { name: 'Environment Name' });
const stored = async (id: string) => (await getEnvironments()).find((one) => one.id === id);

async function rename(to: string) {
  await user.clear(nameField());
  await user.type(nameField(), to);
}

beforeAll(() => initTestLocalization());
beforeEach(() => {
  freshLocalStore();
  client = new QueryClient();
  user = userEvent.setup({ delay: null });
  changes = [];
  stopListening = addWorkspaceChangeListener((change: WorkspaceChange) => changes.push(change.kind));
});
afterEach(() => {
  cleanup();
  stopListening();
});

const first = environment('a', 'Alpha', '2026-01-01T00:00:00.000Z');
const second = environment('b', 'Beta', '2026-01-02T00:00:00.000Z');

it('selects the first environment, and a rename is saved before another one is chosen', async () => {
  await openWith(second, first);
  expect(nameField().value).toBe('Alpha');
  expect(screen.getByRole('button', { name: 'Save' })).toHaveProperty('disabled', true);

  await rename('Alpha 2');
  expect(screen.getByRole('button', { name: 'Save' })).toHaveProperty('disabled', false);
  await user.click(list().getByRole('button', { name: 'Beta' }));

  await waitFor(() => expect(nameField().value).toBe('Beta'));
  expect((await stored('a'))?.name).toBe('Alpha 2');
  expect(changes).toEqual(['update_environment']);
  expect(screen.getByRole('button', { name: 'Save' })).toHaveProperty('disabled', true);
});

it('edits variables on a copy that only Save stores, and keeps the dialog open', async () => {
  await openWith(first);
  await user.click(screen.getByRole('checkbox', { name: 'Enabled 1' }));
  await user.click(screen.getByRole('button', { name: 'Add Row' }));
  await user.type(screen.getByRole('textbox', { name: 'Variable 2' }), 'token');
  await user.type(screen.getByRole('textbox', { name: 'Value 2' }), 'T{{{{x}}');
  expect((await stored('a'))?.variables).toEqual(first.variables);

  await user.click(screen.getByRole('button', { name: 'Save' }));
  await waitFor(async () =>
    expect((await stored('a'))?.variables).toEqual([
      { ...first.variables[0], enabled: false },
      { key: 'token', value: 'T{{x}}', enabled: true },
    ]),
  );
  expect(screen.getByRole('dialog', { name: 'Manage Environments' })).toBeTruthy();
  await user.click(screen.getByRole('button', { name: 'Remove row 1' }));
  expect(screen.getByRole<HTMLInputElement>('textbox', { name: 'Variable 1' }).value).toBe('token');
});

it('saves a modified copy before creating a new environment, then selects the new one', async () => {
  await openWith(first);
  await rename('Renamed');
  await user.click(screen.getByRole('button', { name: 'New Environment' }));

  await waitFor(() => expect(nameField().value).toBe('New Environment'));
  const all = await getEnvironments();
  expect(all.map((one) => one.name)).toEqual(['Renamed', 'New Environment']);
  expect(all[1]).toMatchObject({ isActive: false, variables: [] });
  expect(changes).toEqual(['update_environment', 'create_environment']);
});

it('deletes after confirmation, selects the first one left, and says so when none is left', async () => {
  await openWith(first, second);
  await user.click(list().getByRole('button', { name: 'Beta' }));
  await rename('Beta edited');
  await user.click(screen.getByRole('button', { name: 'Delete Environment' }));
  const ask = await screen.findByRole('dialog', { name: 'Delete Environment' });
  expect(within(ask).getByText('Delete "Beta edited"? This cannot be undone.')).toBeTruthy();
  await user.click(within(ask).getByRole('button', { name: 'Cancel' }));
  expect(await stored('b')).toBeTruthy();

  await user.click(await screen.findByRole('button', { name: 'Delete Environment' }));
  await user.click(await screen.findByRole('button', { name: 'Delete' }));
  await waitFor(() => expect(nameField().value).toBe('Alpha'));
  expect(await stored('b')).toBeUndefined();
  expect(list().queryByRole('button', { name: /Beta/ })).toBeNull();

  await user.click(await screen.findByRole('button', { name: 'Delete Environment' }));
  await user.click(await screen.findByRole('button', { name: 'Delete' }));
  expect(await screen.findByText('Select or create an environment')).toBeTruthy();
  expect(await getEnvironments()).toEqual([]);
  // The edited name was dropped with the environment, not saved first.
  expect(changes).toEqual(['delete_environment', 'delete_environment']);
});

it('saves a modified copy on closing, and selects the same environment at the next opening', async () => {
  await openWith(first, second);
  await user.click(list().getByRole('button', { name: 'Beta' }));
  await rename('Beta 2');
  await user.keyboard('{Escape}');
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect((await stored('b'))?.name).toBe('Beta 2');

  await user.click(screen.getByRole('button', { name: 'open' }));
  await screen.findByRole('dialog', { name: 'Manage Environments' });
  expect(nameField().value).toBe('Beta 2');
  expect(screen.getByRole('button', { name: 'Save' })).toHaveProperty('disabled', true);
});
