// In the desktop program's page, before the app starts (ARGS comes from explorer_send.mjs):
// signed in as a returning user, on the request's route, with the app's server calls sent to
// the test's server (the program's build names a fixed one). run() presses Send and checks the
// response panel.
localStorage.setItem('access_token', ARGS.accessToken);
localStorage.setItem('login_cookie_token', ARGS.cookieToken);
history.replaceState(null, '', '/api-explorer/request/' + ARGS.requestId);
{
  const pageFetch = window.fetch.bind(window);
  const api = new URL(ARGS.api);
  window.fetch = (input, init) => {
    const address = new URL(input instanceof Request ? input.url : String(input), location.href);
    if (address.protocol.startsWith('http') && address.pathname.startsWith('/v7/') && address.host !== api.host) {
      address.protocol = api.protocol;
      address.host = api.host;
      input = input instanceof Request ? new Request(address.href, input) : address.href;
    }
    return pageFetch(input, init);
  };
}

async function run() {
  const checks = [];
  const expect = (ok, what) => checks.push({ ok: !!ok, what });
  const until = async (find, seconds = 45) => {
    for (let waited = 0; waited < seconds * 10; waited++) {
      const found = find();
      if (found) return found;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return null;
  };
  const sendButton = () =>
    [...document.querySelectorAll('button')].find((button) => button.textContent.trim() === 'Send' && !button.disabled);
  try {
    const send = await until(sendButton);
    expect(send, 'the explorer opened the request with Send enabled');
    if (send) {
      const address = await until(() => document.querySelector('input[value$="/echo"]') ?? document.body.innerText.match(/\/echo\b/));
      expect(address, "the editor shows the request's loopback URL");
      send.click();
      const status = await until(() => document.querySelector('[data-testid="response-status"]'));
      expect(status?.textContent === '200 OK', `the response panel shows "200 OK" (${status?.textContent ?? 'no status chip'})`);
      const panel = document.querySelector('[data-testid="response-panel"]');
      const body = await until(() => panel?.textContent.includes('the desktop editor') && panel.textContent);
      expect(body, 'the echoed body, sent and received through the native fetch, shows in the panel');
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 300)));
    }
  } catch (error) {
    expect(false, 'the page script ran: ' + (error?.message ?? error));
  }
  report({ checks, lines: [] });
}
