import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { envelope, fakeServer } from '../../test/fakeServer';
import { startEachTestSignedOut } from '../../test/signedOut';
import { InvitePanel } from './InvitePanel';

startEachTestSignedOut();

const profile = envelope({
  email: 'owner@x.co',
  nick_name: 'Olga',
  workspace: {
    w1: [
      { idx: 0, user_id: 'u1', nick_name: 'Olga', email: 'owner@x.co', is_my_seat: 1, is_owner: 1 },
      { idx: 1, user_id: null, is_my_seat: 0, is_owner: 0 },
      { idx: 2, user_id: 'u2', email: 'member@x.co', is_my_seat: 0, is_owner: 0 },
    ],
  },
});

function Harness() {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button onClick={() => setOpen(true)}>reopen</button>
      <InvitePanel open={open} onClose={() => setOpen(false)} />
    </>
  );
}

function openPanel() {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <Harness />
    </QueryClientProvider>,
  );
}

// Drawn with MUI in jsdom: slow on a busy machine.
describe('invite panel', { timeout: 20_000 }, () => {
  it('lists the seats; an empty seat is invited into and its link is shown with a QR code and e-mail', async () => {
    const server = fakeServer({
      '/profile': profile,
      '/invite_workspace': {
        status: 200,
        body: { code: 0, msg: '', http_code: 200, data: { invite_id: 'inv 7' } },
      },
    });
    const opened = vi.fn();
    vi.stubGlobal('open', opened);
    openPanel();
    const you = await screen.findByTestId('seat-0');
    expect(you.textContent).toContain('Olga (You)');
    expect(you.textContent).toContain('Seat 1');
    expect(within(you).queryByRole('button')).toBeNull();
    expect(screen.getByTestId('seat-2').textContent).toContain('member@x.co');
    const empty = screen.getByTestId('seat-1');
    expect(empty.textContent).toContain('Empty seat');
    expect(empty.textContent).toContain('Seat 2');

    const profileReads = () => server.paths().filter((p) => p === '/profile').length;
    const readsBefore = profileReads();
    await userEvent.click(within(empty).getByRole('button', { name: 'Invite' }));
    const link = `${window.location.origin}/join-workspace/inv%207`;
    expect(await screen.findByDisplayValue(link)).toBeTruthy();
    expect(server.calls.find((c) => c.path === '/invite_workspace')?.body).toEqual({ ws_id: 'w1', idx: 1 });
    expect((await screen.findByTestId('invite-qr')).getAttribute('src')).toMatch(/^data:image\/png/);
    // The seat list is read again.
    await waitFor(() => expect(profileReads()).toBe(readsBefore + 1));

    await userEvent.click(screen.getByRole('button', { name: 'Share by email' }));
    expect(opened.mock.calls[0][0]).toBe(
      `mailto:?subject=${encodeURIComponent("You're invited to a Corvane workspace")}&body=${encodeURIComponent(`You're invited to join a workspace on Corvane: ${link}`)}`,
    );
  });

  it('an answer without an invitation id shows the error notice, which does not survive closing', async () => {
    fakeServer({
      '/profile': profile,
      '/invite_workspace': envelope({ invite_id: '' }),
    });
    openPanel();
    await userEvent.click(await screen.findByRole('button', { name: 'Invite' }));
    expect(await screen.findByText('Could not create the invite. Please try again.')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Close' }));
    await userEvent.click(screen.getByRole('button', { name: 'reopen', hidden: true }));
    await screen.findByTestId('seat-1');
    expect(screen.queryByText('Could not create the invite. Please try again.')).toBeNull();
  });

  it('a workspace without seats says so', async () => {
    fakeServer({ '/profile': envelope({ email: 'a@b.co', workspace: { w1: [] } }) });
    openPanel();
    expect(await screen.findByText('No seats available.')).toBeTruthy();
  });
});
