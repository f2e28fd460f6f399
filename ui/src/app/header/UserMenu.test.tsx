import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { describe, expect, it } from 'vitest';
import { envelope, fakeServer } from '../../../test/fakeServer';
import { startEachTestSignedOut } from '../../../test/signedOut';
import { changeQueue } from '../../sync/changeQueue';
import { UserMenu } from './UserMenu';

startEachTestSignedOut();

function openUserMenu() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const router = createMemoryRouter([
    { path: '/', element: <UserMenu narrow={false} onOpenDownloadDialog={() => {}} /> },
  ]);
  render(
    <QueryClientProvider client={client}>
      <RouterProvider router={router} />
    </QueryClientProvider>,
  );
}

const entryNames = () =>
  within(screen.getByRole('menu'))
    .getAllByRole('menuitem')
    .map((item) => item.textContent);

// Drawn with MUI in jsdom: slow on a busy machine.
describe('user menu', { timeout: 20_000 }, () => {
  it('lists every entry in order for an owner in a development build', async () => {
    localStorage.setItem('save-mode', 'change_queue');
    changeQueue.getState().setAll([{ id: '1' }, { id: '2' }, { id: '3' }] as never);
    fakeServer({
      '/profile': envelope({
        email: 'olga@x.co',
        nick_name: 'Olga',
        workspace: { w1: [{ idx: 0, user_id: 'u1', is_my_seat: 1, is_owner: 1 }] },
      }),
    });
    openUserMenu();
    await userEvent.click(await screen.findByRole('button', { name: 'Olga' }));
    expect(within(screen.getByRole('menu')).getByText('olga@x.co')).toBeTruthy();
    expect(entryNames()).toEqual([
      'Global Variables',
      'Switch LanguageEnglish',
      'ThemeDark Mode',
      'Install browser extensionAdd to Chrome from the Web Store',
      'Download desktop appWindows now, macOS coming soon',
      'Invite to workspace',
      'Save modeChange queue (3)',
      'Logout',
    ]);
    // The save-mode entry switches and leaves the menu open.
    await userEvent.click(screen.getByRole('menuitem', { name: /Save mode/ }));
    expect(screen.getByRole('menuitem', { name: /Save mode/ }).textContent).toBe(
      'Save modeSnapshot (overwrite)',
    );
  });

  it('a failed profile still gives a usable menu with Logout', async () => {
    fakeServer({ '/profile': envelope({}, 500) });
    openUserMenu();
    const trigger = await screen.findByRole('button', { name: 'User' });
    expect(trigger.textContent).toContain('U');
    await userEvent.click(trigger);
    expect(entryNames()).toContain('Logout');
    expect(entryNames()).not.toContain('Invite to workspace');
  });

  it('a name starting with an emoji shows the whole emoji as its letter', async () => {
    fakeServer({ '/profile': envelope({ email: 'f@x.co', nick_name: '🦊 Fox', workspace: {} }) });
    openUserMenu();
    const trigger = await screen.findByRole('button', { name: '🦊 Fox' });
    expect(within(trigger).getByText('🦊')).toBeTruthy();
  });
});
