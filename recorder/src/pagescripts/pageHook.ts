// Runs in the page's own script context at document start: reports each request the page
// starts with fetch or XMLHttpRequest, since the browser gives some of them the type "other".
// The reports go to the page's window, where the extension's bridge script picks them up.
// Imports nothing, so the build leaves it one classic script.

type HookedWindow = Window & { __corvaneRecorderHookInstalled?: boolean };

const hooked = window as HookedWindow;

if (!hooked.__corvaneRecorderHookInstalled) {
  hooked.__corvaneRecorderHookInstalled = true;

  const report = (method: string, target: string | URL) => {
    let url: string;
    try {
      url = new URL(String(target), location.href).href;
    } catch {
      return;
    }
    if (!/^https?:\/\//i.test(url)) return;
    window.postMessage({ source: 'corvane-recorder-page-hook', method: method.toUpperCase(), url }, '*');
  };

  const pageFetch = window.fetch;
  window.fetch = function (this: unknown, input: RequestInfo | URL, init?: RequestInit) {
    const request = input instanceof Request ? input : null;
    report(init?.method ?? request?.method ?? 'GET', request ? request.url : (input as string | URL));
    return pageFetch.call(this, input, init);
  } as typeof fetch;

  const pageOpen = XMLHttpRequest.prototype.open as (this: XMLHttpRequest, ...args: unknown[]) => void;
  XMLHttpRequest.prototype.open = function (this: XMLHttpRequest, ...args: unknown[]) {
    report(typeof args[0] === 'string' && args[0] ? args[0] : 'GET', args[1] as string | URL);
    return pageOpen.apply(this, args);
  } as typeof XMLHttpRequest.prototype.open;
}
