import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CONFIRMATION_PAGE, desktopGoogleLogin, type OAuthHost } from './desktopGoogleLogin';
import { envelope, fakeServer } from '../../test/fakeServer';

function fakeHost() {
  let emit: (url: string) => void = () => {};
  const unsubscribe = vi.fn();
  const host = {
    start: vi.fn(async () => 53683),
    cancel: vi.fn(async () => {}),
    listen: vi.fn(async (_event: string, handler: (url: string) => void) => {
      emit = handler;
      return unsubscribe;
    }),
    openUrl: vi.fn(async () => {}),
    bringToFront: vi.fn(async () => {}),
  } satisfies OAuthHost;
  return { host, unsubscribe, emit: (url: string) => emit(url) };
}

describe('desktop Google sign-in', () => {
  beforeEach(() => fakeServer({ '/google_login': envelope({ url: 'https://accounts.test/auth' }) }));
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('returns state, code and the loopback redirect, then closes everything', async () => {
    const { host, unsubscribe, emit } = fakeHost();
    const flow = desktopGoogleLogin(host, 'inv-1');
    await vi.waitFor(() => expect(host.openUrl).toHaveBeenCalledWith('https://accounts.test/auth'));
    emit('http://127.0.0.1:53683/?state=%20s1%20&code=c1');
    await expect(flow).resolves.toEqual({ state: 's1', code: 'c1', redirectUri: 'http://127.0.0.1:53683' });
    expect(host.start).toHaveBeenCalledWith({ ports: [53682, 53683, 53684], response: CONFIRMATION_PAGE });
    expect(host.bringToFront).toHaveBeenCalled();
    expect(unsubscribe).toHaveBeenCalled();
    expect(host.cancel).toHaveBeenCalledWith(53683);
  });

  it('fails without a code and still cancels the listener', async () => {
    const { host, emit } = fakeHost();
    host.cancel.mockRejectedValue(new Error('already closed'));
    const flow = desktopGoogleLogin(host, null);
    await vi.waitFor(() => expect(host.openUrl).toHaveBeenCalled());
    emit('http://127.0.0.1:53683/?state=s1');
    await expect(flow).rejects.toThrow('Google callback missing state or code');
    expect(host.cancel).toHaveBeenCalledWith(53683);
  });

  it('times out after 300 seconds and cancels the listener', async () => {
    vi.useFakeTimers();
    const { host, unsubscribe } = fakeHost();
    const flow = desktopGoogleLogin(host, null);
    const outcome = flow.catch((e: Error) => e.message);
    await vi.advanceTimersByTimeAsync(299_999);
    expect(host.cancel).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(await outcome).toBe('Google sign-in timed out');
    expect(unsubscribe).toHaveBeenCalled();
    expect(host.cancel).toHaveBeenCalledWith(53683);
  });

  it('ends with the host failure when the listener cannot start', async () => {
    const { host } = fakeHost();
    host.start.mockRejectedValue(new Error('no free port'));
    await expect(desktopGoogleLogin(host, null)).rejects.toThrow('no free port');
  });
});
