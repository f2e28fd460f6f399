// The browser's request events feeding the recorder. Registered at the top level of the worker,
// so that requests wake a stopped worker; each waits until the worker has restored its state.
import { decodedBody, keptHeaders } from './records';
import type { Recorder } from './recorder';

const ALL_URLS: chrome.webRequest.RequestFilter = { urls: ['<all_urls>'] };

export function listenToRequests(recorder: Recorder, ready: Promise<void>): void {
  chrome.webRequest.onBeforeRequest.addListener(
    (details) => {
      void ready.then(() => {
        if (!details.requestBody || !recorder.settings.isRecording) return;
        if (!recorder.passes(details)) return;
        const body = decodedBody(details.requestBody);
        if (body) recorder.session.bodies.put(details.requestId, body, Date.now());
      });
      return undefined;
    },
    ALL_URLS,
    ['requestBody'],
  );
  // Without "extraHeaders": the headers Chrome hides otherwise (Cookie, Referer, Accept-Language,
  // ...) are browser headers the recorder drops anyway, and asking for them slows every request.
  chrome.webRequest.onBeforeSendHeaders.addListener(
    (details) => {
      void ready.then(() => {
        if (!recorder.settings.isRecording || !recorder.admits(details)) return;
        recorder.session.headers.put(
          details.requestId,
          keptHeaders(details.requestHeaders ?? []),
          Date.now(),
        );
      });
      return undefined;
    },
    ALL_URLS,
    ['requestHeaders'],
  );
  chrome.webRequest.onErrorOccurred.addListener((details) => {
    recorder.session.headers.drop(details.requestId);
    recorder.session.bodies.drop(details.requestId);
  }, ALL_URLS);
  chrome.webRequest.onCompleted.addListener((details) => {
    void ready.then(() => (recorder.settings.isRecording ? recorder.complete(details) : undefined));
  }, ALL_URLS);
}
