// Runs at document start in the program's own pages, before any page script: defines the host
// object the page detects the desktop program by, and the link handler that sends outside
// links to the system's browser. The program's web-process extension has put its body reader
// on the window just before; the host object takes it from there.
(() => {
  if (window.__CORVANE_HOST__) return;
  const bodyReader = window.__CORVANE_BODY_READER__;
  delete window.__CORVANE_BODY_READER__;
  const channel = window.webkit.messageHandlers.corvane;
  const invoke = (op, args) =>
    channel.postMessage(JSON.stringify({ op, args: args ?? {} })).then((text) => JSON.parse(text));

  const subscriptions = new Map();
  let nextSubscription = 1;
  const host = {
    invoke,
    async listen(event, handler) {
      const id = nextSubscription++;
      subscriptions.set(id, { event, handler });
      try {
        await invoke('listen', { event, id });
      } catch (error) {
        subscriptions.delete(id);
        throw error;
      }
      return () => {
        if (subscriptions.delete(id)) invoke('unlisten', { id }).catch(() => {});
      };
    },
    // The byte channel, below the app's own origin (the only pages this script is given to).
    bytesUrl: new URL('/__bridge__/', location.href).href,
    // The whole body of `rid` as a Uint8Array; `expectedSize` (0 when unknown) is room made
    // for it up front.
    readBody(rid, expectedSize) {
      if (!bodyReader) return Promise.reject(new Error('The body reader is missing'));
      return new Promise((resolve, reject) =>
        bodyReader(rid, expectedSize, resolve, (message) => reject(new Error(message))),
      );
    },
  };
  // The host delivers events by calling this; it is not part of the page's interface.
  Object.defineProperty(host, '__emit', {
    value(event, payload) {
      for (const subscription of [...subscriptions.values()]) {
        if (subscription.event === event) subscription.handler(payload);
      }
    },
  });
  Object.defineProperty(window, '__CORVANE_HOST__', { value: Object.freeze(host) });

  const outsideSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.composedPath().find((node) => node instanceof Element && node.localName === 'a');
    const address = anchor && (anchor.href instanceof SVGAnimatedString ? anchor.href.baseVal : anchor.href);
    if (!address) return;
    const newWindow = anchor.getAttribute('target') === '_blank' || event.ctrlKey || event.shiftKey;
    let scheme;
    try {
      scheme = new URL(address, document.baseURI).protocol;
    } catch {
      return;
    }
    if (!newWindow || !outsideSchemes.includes(scheme)) return;
    event.preventDefault();
    invoke('open_url', { url: new URL(address, document.baseURI).href }).catch((error) =>
      console.error('[host] open_url failed:', error),
    );
  });
})();
