// Runs on the web app's pages: mirrors the web app's stored session and theme into the
// recorder. Imports nothing, so the build leaves it one classic script.

// The manifest's match patterns already name these origins; checked again so that no other page
// (and no mock server page under /m/ on the same origin) can ever speak for the web app.
const origins = JSON.parse(__CORVANE_AUTH_SYNC_ORIGINS__) as string[];

if (origins.includes(location.origin) && !location.pathname.startsWith('/m/')) {
  let lastToken: string | null = null;
  let lastTheme: string | null = null;

  // A failed read is no sign-out: it sends nothing rather than an empty token.
  const readStored = (): { token: string; theme: string } | null => {
    try {
      return {
        token: localStorage.getItem('access_token') ?? '',
        theme: localStorage.getItem('theme-mode') ?? '',
      };
    } catch {
      return null;
    }
  };

  const send = (message: Record<string, string>) => {
    try {
      chrome.runtime.sendMessage(message).catch(() => undefined);
    } catch {
      // The extension was reloaded under this page: nothing to tell.
    }
  };

  const push = (forced: boolean) => {
    const stored = readStored();
    if (!stored) return;
    if (forced || stored.theme !== lastTheme) {
      lastTheme = stored.theme;
      send({ type: 'WEBAPP_THEME', theme: stored.theme });
    }
    if (forced || stored.token !== lastToken) {
      lastToken = stored.token;
      send({ type: 'WEBAPP_AUTH_SYNC', token: stored.token });
    }
  };

  push(true);
  window.addEventListener('storage', (event) => {
    if (event.key === null || event.key === 'access_token') push(false);
  });
  setInterval(() => push(false), 1500);
  window.addEventListener('focus', () => push(false));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') push(false);
  });
}
