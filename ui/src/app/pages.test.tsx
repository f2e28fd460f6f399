import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { routes } from './routes';
import { startEachTestSignedOut } from '../../test/signedOut';
import { envelope, fakeServer } from '../../test/fakeServer';

function open(path: string) {
  const router = createMemoryRouter(routes, { initialEntries: [path] });
  render(<RouterProvider router={router} />);
  return router;
}

const type = (label: string, value: string) =>
  fireEvent.change(screen.getByLabelText(label, { exact: true }), { target: { value } });

const workspace = envelope({ workspace: { user: { email: 'ann@example.io' } } });

describe('sign-in and sign-up pages', () => {
  startEachTestSignedOut();

  it('shows the invitation notice while an invitation is pending', async () => {
    sessionStorage.setItem('pending_invite_id', 'inv-1');
    fakeServer({});
    open('/login');
    expect(await screen.findByText("You're invited to a workspace. Sign in to join.")).toBeTruthy();
  });

  it('shows the fixed message when sign-in returns no login cookie token', async () => {
    const server = fakeServer({ '/signin': envelope({}) });
    open('/login');
    await screen.findByRole('heading', { name: 'Sign In' });
    type('Username', 'ann');
    type('Password', 'secret');
    fireEvent.click(screen.getByRole('button', { name: 'Sign In' }));
    expect(await screen.findByText('Invalid credentials. Please try again.')).toBeTruthy();
    expect(server.calls.at(-1)?.body).toEqual({ login_name: 'ann', password: 'secret' });
  });

  it('shows every failing sign-up rule at once and sends nothing', async () => {
    const server = fakeServer({});
    open('/signup');
    await screen.findByRole('heading', { name: 'Create account' });
    type('Email', '.ann@example.io');
    type('Password', 'short');
    type('Confirm password', 'other');
    fireEvent.click(screen.getByRole('button', { name: 'Create account' }));
    for (const message of [
      'Please enter your full name.',
      'Please enter a valid email address.',
      'Password must be at least 8 characters.',
      'Passwords do not match.',
    ]) {
      expect(await screen.findByText(message)).toBeTruthy();
    }
    expect(server.paths().filter((p) => p.startsWith('/email_signup'))).toEqual([]);
  });

  it('signs up in two steps, checks the code shape, and lands on the saved target', async () => {
    sessionStorage.setItem('post_login_redirect', '/mock');
    const server = fakeServer({
      '/email_signup_start': envelope({ challenge_id: 'ch-1', expires_in: 600 }),
      '/email_signup_confirm': envelope({ login_cookie_token: 'cookie-1' }),
      '/login_by_cookie_token': envelope({ token: 'tok-1' }),
      '/get_user_set': [workspace, workspace],
      '/prv_ack': envelope(),
    });
    const router = open('/signup');
    await screen.findByRole('heading', { name: 'Create account' });
    type('Full name', 'Ann');
    type('Email', 'ann@example.io');
    type('Password', '12345678');
    type('Confirm password', '12345678');
    fireEvent.click(screen.getByRole('button', { name: 'Create account' }));

    expect(
      await screen.findByText(
        'We emailed a 6-digit code to ann@example.io. Enter it to finish creating your account.',
      ),
    ).toBeTruthy();
    const pin = screen.getByLabelText('Verification code');
    expect([
      pin.getAttribute('inputmode'),
      pin.getAttribute('autocomplete'),
      pin.getAttribute('autocapitalize'),
    ]).toEqual(['numeric', 'one-time-code', 'off']);
    type('Verification code', '12a456');
    fireEvent.click(screen.getByRole('button', { name: 'Verify & continue' }));
    expect(await screen.findByText('Enter the 6-digit code from your email.')).toBeTruthy();
    expect(server.paths()).not.toContain('/email_signup_confirm');

    type('Verification code', '012345');
    fireEvent.click(screen.getByRole('button', { name: 'Verify & continue' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/mock'));
    expect(server.calls.find((c) => c.path === '/email_signup_confirm')?.body).toEqual({
      challenge_id: 'ch-1',
      pin: '012345',
    });
    expect(window.dataLayer).toContainEqual({ event: 'Signup' });
    expect(localStorage.getItem('access_token')).toBe('tok-1');
  });

  it('sends a visitor with a valid session from the sign-in page to the explorer', async () => {
    localStorage.setItem('access_token', 'tok');
    fakeServer({ '/prv_ack': envelope(), '/get_user_set': [workspace, workspace] });
    const router = open('/login');
    await waitFor(() => expect(router.state.location.pathname).toBe('/api-explorer'));
    expect(await screen.findByTestId('workspace-screen')).toBeTruthy();
  });

  it('shows the Google failure on the callback page when the code is missing', async () => {
    const server = fakeServer({});
    open('/auth/google/callback?state=s1');
    expect(await screen.findByText('Google sign-in failed. Please try again.')).toBeTruthy();
    expect(server.calls).toEqual([]);
  });
});
