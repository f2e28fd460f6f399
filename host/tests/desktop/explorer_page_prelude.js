// In the desktop program's page, before the app starts (ARGS comes from the driver: api,
// accessToken, cookieToken, requestId): signed in as a returning user, on the request's route,
// with the app's server calls sent to the driver's server (the program's build names a fixed one).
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
