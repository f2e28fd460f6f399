import { createTheme, ThemeProvider } from '@mui/material';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReactNode } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { freshLocalStore } from '../../../test/localStore';
import { makeRequest } from '../../../test/records';
import { RequestArea } from '../RequestArea';
import { explorerState } from '../state/explorerState';

const client = new QueryClient();
const wrapper = ({ children }: { children: ReactNode }) => (
  <ThemeProvider theme={createTheme()}>
    <QueryClientProvider client={client}>{children}</QueryClientProvider>
  </ThemeProvider>
);
const a = makeRequest({
  id: 'a',
  name: 'A',
  url: 'http://a.test/',
  params: [{ key: 'd', value: '', enabled: false }],
});
const b = makeRequest({ id: 'b', name: 'B', url: 'http://b.test/' });
const state = () => explorerState.getState();
// The editor's tab row comes first; the response panel has tabs of its own.
const tab = (name: string) => within(screen.getAllByRole('tablist')[0]).getByRole('tab', { name });

beforeAll(() => {
  initTestLocalization();
  // jsdom lays nothing out, so it has no resize observer; the panel's room is not under test here.
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  };
});
beforeEach(() => {
  freshLocalStore();
  client.clear();
  state().openTab(b);
  state().openTab(a);
});
afterEach(() => {
  cleanup();
  state().reset();
});

// Rendering the whole editor with its response panel is slow on a busy machine.
describe('the request editor', { timeout: 30_000 }, () => {
  it('shows Body first, and again whenever another request is shown', async () => {
    const user = userEvent.setup();
    render(<RequestArea />, { wrapper });
    expect(tab('Body').getAttribute('aria-selected')).toBe('true');
    await user.click(tab('Params'));
    expect(tab('Params').getAttribute('aria-selected')).toBe('true');
    act(() => state().openTab(b));
    expect(tab('Body').getAttribute('aria-selected')).toBe('true');
    expect((screen.getByLabelText('Request Name') as HTMLInputElement).value).toBe('B');
  });

  it('a URL committed by leaving the field fills the parameter rows, keeping disabled ones', async () => {
    const user = userEvent.setup();
    render(<RequestArea />, { wrapper });
    await user.click(screen.getByRole('textbox', { name: 'URL' }));
    await user.keyboard('?a=1&b&&c=x=y');
    expect(state().draftRequest?.url).toBe('http://a.test/');
    await user.click(tab('Params'));
    expect(state().draftRequest?.url).toBe('http://a.test/?a=1&b&&c=x=y');
    expect(state().draftRequest?.params).toEqual([
      { key: 'a', value: '1', enabled: true },
      { key: 'b', value: '', enabled: true },
      { key: 'c', value: 'x=y', enabled: true },
      { key: 'd', value: '', enabled: false },
    ]);
  });

  it('text typed for one request never lands in the draft of the request shown next', async () => {
    const user = userEvent.setup();
    render(<RequestArea />, { wrapper });
    await user.click(screen.getByRole('textbox', { name: 'URL' }));
    await user.keyboard('typed-for-a');
    act(() => state().openTab(b));
    await user.click(tab('Params'));
    expect(state().draftRequest).toMatchObject({ id: 'b', url: 'http://b.test/' });
    expect(state().openTabs.find((open) => open.requestId === 'b')?.draft.url).toBe('http://b.test/');
  });
});
