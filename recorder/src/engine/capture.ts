// The browser's request events feeding the recorder, listened to only while a recording runs: a
// listener makes the browser hand every request of every page to this worker, which costs each
// page load even when nothing is kept.
import { decodedBody, keptHeaders } from './records';
import type { Recorder } from './recorder';

const ALL_URLS: chrome.webRequest.RequestFilter = { urls: ['<all_urls>'] };

export interface RequestListeners {
  /** Starts listening; does nothing when already listening. */
  attach(): void;
  /** Stops listening; does nothing when not listening. */
  detach(): void;
}

export function requestListeners(recorder: Recorder, ready: Promise<void>): RequestListeners {
  const beforeRequest = (details: chrome.webRequest.OnBeforeRequestDetails) => {
    void ready.then(() => {
      if (!details.requestBody || !recorder.settings.isRecording) return;
      if (!recorder.passes(details)) return;
      const body = decodedBody(details.requestBody);
      if (body) recorder.session.bodies.put(details.requestId, body, Date.now());
    });
    return undefined;
  };
  const beforeSendHeaders = (details: chrome.webRequest.OnBeforeSendHeadersDetails) => {
    void ready.then(() => {
      if (!recorder.settings.isRecording || !recorder.admits(details)) return;
      recorder.session.headers.put(details.requestId, keptHeaders(details.requestHeaders ?? []), Date.now());
    });
    return undefined;
  };
  const errorOccurred = (details: chrome.webRequest.OnErrorOccurredDetails) => {
    recorder.session.headers.drop(details.requestId);
    recorder.session.bodies.drop(details.requestId);
  };
  const completed = (details: chrome.webRequest.OnCompletedDetails) => {
    void ready.then(() => (recorder.settings.isRecording ? recorder.complete(details) : undefined));
  };

  const events = chrome.webRequest;
  return {
    attach() {
      if (events.onCompleted.hasListener(completed)) return;
      events.onBeforeRequest.addListener(beforeRequest, ALL_URLS, ['requestBody']);
      // Without "extraHeaders": the headers Chrome hides otherwise (Cookie, Referer,
      // Accept-Language, ...) are browser headers the recorder drops anyway, and asking for them
      // slows every request.
      events.onBeforeSendHeaders.addListener(beforeSendHeaders, ALL_URLS, ['requestHeaders']);
      events.onErrorOccurred.addListener(errorOccurred, ALL_URLS);
      events.onCompleted.addListener(completed, ALL_URLS);
    },
    detach() {
      events.onBeforeRequest.removeListener(beforeRequest);
      events.onBeforeSendHeaders.removeListener(beforeSendHeaders);
      events.onErrorOccurred.removeListener(errorOccurred);
      events.onCompleted.removeListener(completed);
    },
  };
}
