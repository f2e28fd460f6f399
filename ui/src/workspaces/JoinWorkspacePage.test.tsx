import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { StrictMode } from 'react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import { envelope, fakeServer } from '../../test/fakeServer';
import { startEachTestSignedOut } from '../../test/signedOut';
import { getCollections } from '../workspace/store/tree';
import { JoinWorkspacePage } from './JoinWorkspacePage';
import type { JoinSession } from './joinFlow';

startEachTestSignedOut();

const document = (id: string, collection: string) =>
  envelope({
    workspace: {
      id,
      name: id,
      user: { id: 'u1', email: 'a@b.co' },
      collections: [{ id: `c-${id}`, name: collection, variables: [], folders: [], requests: [] }],
    },
  });

function openJoinPage(path: string) {
  const signIn: JoinSession = { setUser: vi.fn(), confirmDiscard: vi.fn(async () => false) };
  const router = createMemoryRouter(
    [
      { path: '/join-workspace/:invite_id', element: <JoinWorkspacePage signIn={signIn} /> },
      { path: '/join-workspace', element: <JoinWorkspacePage signIn={signIn} /> },
      { path: '/login', element: <p>login page</p> },
      { path: '/api-explorer', element: <p>explorer page</p> },
    ],
    { initialEntries: [path] },
  );
  render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  );
  return { router, signIn };
}

const signedIn = () => localStorage.setItem('login_cookie_token', 'cookie');

// Drawn with MUI in jsdom: slow on a busy machine.
describe('join page', { timeout: 20_000 }, () => {
  it('joins once although StrictMode runs the effect twice, then takes the joined document', async () => {
    signedIn();
    sessionStorage.setItem('pending_invite_id', 'inv 1');
    const server = fakeServer({
      '/login_by_cookie_token': [envelope({ token: 't' }), envelope({ token: 't' })],
      '/get_user_set': [document('own', 'Mine'), document('shared', 'Team')],
      '/join_workspace': envelope(),
    });
    const { signIn } = openJoinPage('/join-workspace/inv%201');
    await screen.findByText('explorer page');
    expect(server.calls.filter((c) => c.path === '/join_workspace').map((c) => c.body)).toEqual([
      { invite_id: 'inv 1' },
    ]);
    expect((await getCollections()).map((c) => c.name)).toEqual(['Team']);
    expect(signIn.setUser).toHaveBeenLastCalledWith(expect.objectContaining({ id: 'u1' }));
    expect(sessionStorage.getItem('pending_invite_id')).toBeNull();
  });

  it('signed out: remembers the invitation and its page (percent-encoded) and goes to sign in', async () => {
    fakeServer({});
    openJoinPage('/join-workspace/a%2Fb');
    await screen.findByText('login page');
    expect(sessionStorage.getItem('pending_invite_id')).toBe('a/b');
    expect(sessionStorage.getItem('post_login_redirect')).toBe('/join-workspace/a%2Fb');
  });

  it('without an id shows the error with "Try again" and "Go home"', async () => {
    openJoinPage('/join-workspace');
    await screen.findByText("We couldn't process this invite. It may be invalid or expired.");
    await userEvent.click(screen.getByRole('button', { name: 'Go home' }));
    await screen.findByText('explorer page');
  });

  it('a refused join shows the error; "Try again" runs every step again', async () => {
    signedIn();
    const server = fakeServer({
      '/login_by_cookie_token': [envelope({ token: 't' }), envelope({ token: 't' })],
      '/get_user_set': [document('own', 'Mine'), document('own', 'Mine'), document('shared', 'Team')],
      '/join_workspace': [envelope({}, 410), envelope()],
    });
    const { router } = openJoinPage('/join-workspace/used');
    await userEvent.click(await screen.findByRole('button', { name: 'Try again' }));
    await screen.findByText('explorer page');
    expect(router.state.location.pathname).toBe('/api-explorer');
    expect(server.paths().filter((p) => p === '/join_workspace')).toHaveLength(2);
  });

  it('unsaved work of the workspace being left that cannot be saved stops the join', async () => {
    signedIn();
    localStorage.setItem('corvane-unsaved-workspace', JSON.stringify({ account: 'u1', workspace: 'own' }));
    const server = fakeServer({
      '/login_by_cookie_token': envelope({ token: 't' }),
      '/get_user_set': document('own', 'Mine'),
      '/save_user_set': envelope({}, 500),
      '/join_workspace': envelope(),
    });
    openJoinPage('/join-workspace/inv1');
    await screen.findByRole('button', { name: 'Try again' });
    expect(server.paths()).toContain('/save_user_set');
    expect(server.paths()).not.toContain('/join_workspace');
  });

  it('unsaved work of the workspace being left is saved before joining', async () => {
    signedIn();
    localStorage.setItem('corvane-unsaved-workspace', JSON.stringify({ account: 'u1', workspace: 'own' }));
    const server = fakeServer({
      '/login_by_cookie_token': [envelope({ token: 't' }), envelope({ token: 't' })],
      '/get_user_set': [document('own', 'Mine'), document('own', 'Mine'), document('shared', 'Team')],
      '/save_user_set': envelope(),
      '/join_workspace': envelope(),
    });
    openJoinPage('/join-workspace/inv1');
    await screen.findByText('explorer page');
    const order = server.paths();
    expect(order.indexOf('/save_user_set')).toBeGreaterThan(-1);
    expect(order.indexOf('/save_user_set')).toBeLessThan(order.indexOf('/join_workspace'));
    await waitFor(() => expect(localStorage.getItem('corvane-unsaved-workspace')).toBeNull());
  });
});
