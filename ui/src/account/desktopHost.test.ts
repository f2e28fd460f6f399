import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CorvaneHost } from '../host/bridge';
import { desktopOAuthHost } from './desktopHost';

function installHost(failing: string[] = []) {
  const calls: [string, unknown][] = [];
  const host: CorvaneHost = {
    bytesUrl: 'corvane://app/__bridge__/',
    readBody: vi.fn(),
    invoke: vi.fn(async (op: string, args: Record<string, unknown>) => {
      calls.push([op, args]);
      if (failing.includes(op)) throw 'window gone';
      return op === 'start' ? 53684 : null;
    }),
    listen: vi.fn(async (_event: string, handler: (payload: unknown) => void) => {
      handler('http://127.0.0.1:53684/?state=s&code=c');
      return () => {};
    }),
  };
  window.__CORVANE_HOST__ = host;
  return calls;
}

describe('desktop bridge for Google sign-in', () => {
  afterEach(() => delete window.__CORVANE_HOST__);

  it('is absent in a browser', () => {
    expect(desktopOAuthHost()).toBeNull();
  });

  it('maps the flow onto the bridge operations', async () => {
    const calls = installHost();
    const host = desktopOAuthHost()!;
    expect(await host.start({ ports: [53682], response: '<html>' })).toBe(53684);
    await host.openUrl('https://accounts.test/');
    await host.cancel(53684);
    const urls: string[] = [];
    await host.listen('oauth://url', (url) => urls.push(url));
    expect(urls).toEqual(['http://127.0.0.1:53684/?state=s&code=c']);
    expect(calls).toEqual([
      ['start', { config: { ports: [53682], response: '<html>' } }],
      ['open_url', { url: 'https://accounts.test/' }],
      ['cancel', { port: 53684 }],
    ]);
  });

  it('brings the window to the front in order, ignoring failures', async () => {
    const calls = installHost(['unminimize']);
    await desktopOAuthHost()!.bringToFront();
    expect(calls.map(([op]) => op)).toEqual(['show', 'unminimize', 'set_focus']);
  });
});
