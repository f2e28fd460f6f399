// Runs in the extension's isolated context of every web page: forwards the page hook's reports
// to the engine. Only messages the page's own window posted count.
// While nothing is recorded it sends nothing: the engine mirrors that one flag into session
// storage, which content scripts may read. Imports nothing, so the build leaves it one classic
// script.
let recording = false;
chrome.storage.session
  .get('recording')
  .then((stored) => (recording = stored.recording === true))
  .catch(() => undefined);
chrome.storage.session.onChanged.addListener((changes) => {
  if (changes.recording) recording = changes.recording.newValue === true;
});

window.addEventListener('message', (event: MessageEvent) => {
  if (!recording || event.source !== window) return;
  const data = event.data as { source?: unknown; method?: unknown; url?: unknown } | null;
  if (!data || data.source !== 'corvane-recorder-page-hook' || typeof data.url !== 'string' || !data.url)
    return;
  try {
    chrome.runtime
      .sendMessage({
        type: 'CORVANE_FETCH_XHR_SEEN',
        method: typeof data.method === 'string' && data.method ? data.method : 'GET',
        url: data.url,
      })
      .catch(() => undefined);
  } catch {
    // The extension was reloaded under this page.
  }
});
