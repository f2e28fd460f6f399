// Google sign-in inside the desktop program: the host listens on a loopback port, the system
// browser goes through Google and the server, and lands on that port.
import { startGoogleLogin } from '../api/account';

/** The host operations this flow needs (the page's side of the desktop bridge). */
export interface OAuthHost {
  /** Starts the loopback listener on the first free port; answers with that port. */
  start(config: { ports: number[]; response: string }): Promise<number>;
  cancel(port: number): Promise<void>;
  /** Subscribes to "oauth://url"; the payload is the full address the browser requested. */
  listen(event: 'oauth://url', handler: (url: string) => void): Promise<() => void>;
  openUrl(url: string): Promise<void>;
  /** show, unminimize and set_focus on the current window. */
  bringToFront(): Promise<void>;
}

export const LOOPBACK_PORTS = [53682, 53683, 53684];
export const DESKTOP_SIGN_IN_LIMIT_MS = 300_000;

export const CONFIRMATION_PAGE = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Corvane — signed in</title>
<style>
  html, body { height: 100%; margin: 0; }
  body { background: #121212; color: #ffffff; font-family: system-ui, sans-serif;
         display: flex; align-items: center; justify-content: center; }
  .card { text-align: center; padding: 40px 48px; border-radius: 16px; background: #1e1e1e; }
  .tick { width: 56px; height: 56px; border-radius: 50%; margin: 0 auto 16px;
          display: flex; align-items: center; justify-content: center;
          font-size: 30px; color: #76ff03; background: rgba(118, 255, 3, 0.12); }
  h1 { font-size: 22px; margin: 0 0 8px; }
  p { margin: 0; color: rgba(255, 255, 255, 0.6); }
</style>
</head>
<body>
<div class="card">
  <div class="tick">&#10003;</div>
  <h1>You're signed in</h1>
  <p>Return to Corvane — you can close this tab.</p>
</div>
<script>setTimeout(function () { window.close(); }, 800);</script>
</body>
</html>`;

export interface DesktopGoogleResult {
  state: string;
  code: string;
  redirectUri: string;
}

function readCallback(address: string): { state: string; code: string } {
  const query = new URL(address).searchParams;
  const state = (query.get('state') ?? '').trim();
  const code = (query.get('code') ?? '').trim();
  if (!state || !code) throw new Error('Google callback missing state or code');
  return { state, code };
}

export async function desktopGoogleLogin(
  host: OAuthHost,
  inviteId: string | null,
): Promise<DesktopGoogleResult> {
  const port = await host.start({ ports: LOOPBACK_PORTS, response: CONFIRMATION_PAGE });
  const redirectUri = `http://127.0.0.1:${port}`;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let unsubscribe: Promise<(() => void) | undefined> = Promise.resolve(undefined);
  try {
    const firstEvent = new Promise<string>((resolve, reject) => {
      timer = setTimeout(() => reject(new Error('Google sign-in timed out')), DESKTOP_SIGN_IN_LIMIT_MS);
      const subscription = host.listen('oauth://url', resolve);
      unsubscribe = subscription.catch(() => undefined);
      subscription.catch(reject);
    });
    const opened = startGoogleLogin(inviteId, redirectUri, true).then((url) => host.openUrl(url));
    const address = await Promise.race([firstEvent, opened.then(() => firstEvent)]);
    const { state, code } = readCallback(address);
    await host.bringToFront().catch(() => {});
    return { state, code, redirectUri };
  } finally {
    clearTimeout(timer);
    (await unsubscribe)?.();
    await host.cancel(port).catch(() => {});
  }
}
