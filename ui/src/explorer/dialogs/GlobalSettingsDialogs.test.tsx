import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, configure, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { freshLocalStore } from '../../../test/localStore';
import { readGlobalHeaders, writeGlobalHeaders } from '../../lib/settings';
import { GLOBAL_TIMEOUT_KEY } from '../../lib/storage';
import { useGlobalVariables } from '../../workspace/globalVariables';
import { GlobalSettingsDialogs } from './GlobalSettingsDialogs';
import { globalDialogs, type GlobalDialog } from './globalDialogs';

// Dialogs drawn by jsdom on a busy machine: generous limits on waiting, none on speed.
vi.setConfig({ testTimeout: 60_000 });
configure({ asyncUtilTimeout: 15_000 });

const row = (key: string, value: string, enabled = true) => ({ key, value, enabled });

beforeAll(() => initTestLocalization());
beforeEach(() => {
  freshLocalStore();
  localStorage.clear();
  render(
    <QueryClientProvider client={new QueryClient()}>
      <GlobalSettingsDialogs />
    </QueryClientProvider>,
  );
});
afterEach(() => {
  cleanup();
  act(() => globalDialogs.getState().close());
});

const open = (dialog: GlobalDialog, title: string) => {
  act(() => globalDialogs.getState().openDialog(dialog));
  return screen.findByRole('dialog', { name: title });
};
const closed = () => waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
const press = (name: string) => userEvent.click(screen.getByRole('button', { name }));

describe('Global Variables', () => {
  it('starts with one empty row and stores only rows with a name, as typed', async () => {
    act(() => useGlobalVariables.getState().setVariables([]));
    await open('variables', 'Global Variables');
    expect(screen.getByRole<HTMLInputElement>('textbox', { name: 'Variable 1' }).value).toBe('');
    await userEvent.type(screen.getByRole('textbox', { name: 'Variable 1' }), ' host ');
    await userEvent.type(screen.getByRole('textbox', { name: 'Value 1' }), 'h.test');
    await press('Add variable');
    await userEvent.type(screen.getByRole('textbox', { name: 'Variable 2' }), '   ');
    await userEvent.type(screen.getByRole('textbox', { name: 'Value 2' }), 'lost');
    await userEvent.click(screen.getByRole('switch', { name: 'Enabled 1' }));
    await press('Save');

    await closed();
    expect(useGlobalVariables.getState().variables).toEqual([row(' host ', 'h.test', false)]);
    expect(JSON.parse(localStorage.getItem('corvane-global-variables')!)).toEqual([
      row(' host ', 'h.test', false),
    ]);
  });

  it('closes without storing anything on Cancel, the close button and Escape', async () => {
    act(() => useGlobalVariables.getState().setVariables([row('a', '1')]));
    for (const leave of [() => press('Cancel'), () => press('Close'), () => userEvent.keyboard('{Escape}')]) {
      await open('variables', 'Global Variables');
      await userEvent.type(screen.getByRole('textbox', { name: 'Value 1' }), '2');
      await leave();
      await closed();
      expect(useGlobalVariables.getState().variables).toEqual([row('a', '1')]);
    }
  });
});

describe('Global Headers', () => {
  it('drops a row added before Cancel, and stores every row as it is on Save', async () => {
    writeGlobalHeaders([row('X-Team', 'core'), row('', 'unnamed', false)]);
    await open('headers', 'Global Headers');
    await press('Add Row');
    expect(screen.getByRole('textbox', { name: 'Header 3' })).toBeTruthy();
    await press('Cancel');
    await closed();

    await open('headers', 'Global Headers');
    expect(screen.queryByRole('textbox', { name: 'Header 3' })).toBeNull();
    await userEvent.click(screen.getByRole('textbox', { name: 'Value 1' }));
    await userEvent.keyboard('-x');
    // Save straight from the field being edited: the field hands its text over as it loses focus.
    await press('Save');
    await closed();
    expect(readGlobalHeaders()).toEqual([row('X-Team', 'core-x'), row('', 'unnamed', false)]);
  });
});

describe('Global Timeout', () => {
  it.each([
    ['30', '30'],
    ['0', '4800'],
    ['-3', '4800'],
    ['', 'none'],
  ])('stores an entry of %j as %j', async (entry, stored) => {
    await open('timeout', 'Global Timeout');
    const field = screen.getByRole<HTMLInputElement>('spinbutton', { name: 'Timeout' });
    expect(field.value).toBe('4800');
    expect(document.activeElement).toBe(field);
    await userEvent.clear(field);
    if (entry) await userEvent.type(field, entry);
    await userEvent.keyboard('{Enter}');
    await closed();
    expect(localStorage.getItem(GLOBAL_TIMEOUT_KEY)).toBe(stored);
  });

  it('shows an empty field for none and leaves the stored value on Cancel', async () => {
    localStorage.setItem(GLOBAL_TIMEOUT_KEY, 'none');
    await open('timeout', 'Global Timeout');
    const field = screen.getByRole<HTMLInputElement>('spinbutton', { name: 'Timeout' });
    expect(field.value).toBe('');
    await userEvent.type(field, '5');
    await press('Cancel');
    await closed();
    expect(localStorage.getItem(GLOBAL_TIMEOUT_KEY)).toBe('none');
  });
});
