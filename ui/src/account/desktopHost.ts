// The desktop bridge seen as the operations the Google sign-in flow needs.
import { hostBridge, invoke } from '../host/bridge';
import type { OAuthHost } from './desktopGoogleLogin';

/** The bridge when running inside the desktop program; null in a browser. Tested at each use. */
export function desktopOAuthHost(): OAuthHost | null {
  const host = hostBridge();
  if (!host) return null;
  return {
    start: (config) => invoke<number>(host, 'start', { config }),
    cancel: async (port) => {
      await invoke(host, 'cancel', { port });
    },
    listen: (event, handler) => host.listen(event, (payload) => handler(String(payload))),
    openUrl: async (url) => {
      await invoke(host, 'open_url', { url });
    },
    bringToFront: async () => {
      for (const op of ['show', 'unminimize', 'set_focus']) await invoke(host, op).catch(() => {});
    },
  };
}
