import { cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { createMemoryRouter, data, RouterProvider } from 'react-router';
import { fakeServer } from '../../test/fakeServer';
import { startEachTestSignedOut } from '../../test/signedOut';
import { ErrorScreen } from './ErrorScreen';
import { routes } from './routes';
import { initTestLocalization } from '../../test/localization';

function open(path: string) {
  const router = createMemoryRouter(routes, { initialEntries: [path] });
  render(<RouterProvider router={router} />);
  return router;
}

describe('route table', () => {
  startEachTestSignedOut();

  it('sends "/" to the explorer and, signed out, on to the sign-in page with the explorer saved', async () => {
    fakeServer({});
    const router = open('/');
    await screen.findByRole('heading', { name: 'Sign In' });
    expect(router.state.location.pathname).toBe('/login');
    expect(sessionStorage.getItem('post_login_redirect')).toBe('/api-explorer');
  });

  it('saves exactly the refused path and query string', async () => {
    fakeServer({});
    const router = open('/api-explorer/request/abc?tab=1');
    await waitFor(() => expect(router.state.location.pathname).toBe('/login'));
    expect(sessionStorage.getItem('post_login_redirect')).toBe('/api-explorer/request/abc?tab=1');
  });

  it('shows the 404 screen for an unknown path without any server call', async () => {
    localStorage.setItem('access_token', 'token');
    const server = fakeServer({});
    open('/nothing-here');
    expect(await screen.findByText('Page not found')).toBeTruthy();
    expect(screen.getByText('404')).toBeTruthy();
    expect(server.calls).toEqual([]);
  });

  it('mounts no workspace screen while the session check runs', async () => {
    localStorage.setItem('access_token', 'token');
    fakeServer({ '/prv_ack': () => new Promise<never>(() => {}) as never });
    open('/api-explorer');
    await screen.findByRole('progressbar');
    expect(screen.queryByTestId('workspace-screen')).toBeNull();
  });

  it('renders the explorer inside the frame once the session is restored', async () => {
    localStorage.setItem('access_token', 'token');
    fakeServer({
      '/prv_ack': { status: 200, body: { code: 0, msg: '', http_code: 200, data: {} } },
      '/get_user_set': {
        status: 200,
        body: { code: 0, msg: '', http_code: 200, data: { workspace: { user: { email: 'a@b.co' } } } },
      },
      '/get_mocks': { status: 200, body: { code: 0, msg: '', http_code: 200, data: { mocks: [] } } },
    });
    open('/mock');
    expect(await screen.findByTestId('mockwell')).toBeTruthy();
    expect(await screen.findByTestId('user-menu')).toBeTruthy();
  });
});

describe('error screen', () => {
  beforeAll(() => initTestLocalization());
  afterEach(cleanup);

  function Broken(): never {
    throw new Error('secret detail');
  }

  it.each([
    ['a rendering error', { element: <Broken /> }, 'Something went wrong'],
    [
      'a routing error response',
      {
        loader: () => {
          throw data(null, { status: 404, statusText: 'Not Found' });
        },
      },
      '404 Not Found',
    ],
  ])('titles %s and shows no detail', async (_name, route, title) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const router = createMemoryRouter([{ path: '/', errorElement: <ErrorScreen />, ...route }]);
    render(<RouterProvider router={router} />);
    expect(await screen.findByRole('heading', { name: title })).toBeTruthy();
    expect(screen.queryByText(/secret detail/)).toBeNull();
    expect(screen.getByRole('button', { name: 'Reload' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Go home' })).toBeTruthy();
  });
});
