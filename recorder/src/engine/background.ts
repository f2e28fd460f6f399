// The recorder's service worker: restores its state, then answers the popup and the page
// scripts and follows the browser's requests and tabs.
import { requestListeners } from './capture';
import { Recorder } from './recorder';
import { messageRouter, type Message } from './router';
import { senderKind } from './senders';
import { mergeSettings } from './settings';
import { readSettings, writeSettings } from './storage';

const recorder = new Recorder();
// The bridge script reads whether a recording runs from session storage, so that it sends
// nothing while none does; that flag is all content scripts may read there.
const mirrorRecording = (recording: boolean) => chrome.storage.session.set({ recording });
const ready = (async () => {
  await chrome.storage.session.setAccessLevel({ accessLevel: 'TRUSTED_AND_UNTRUSTED_CONTEXTS' });
  await recorder.restore();
  await mirrorRecording(recorder.settings.isRecording);
})();
const route = messageRouter(recorder, ready);

// Listening from the first moment, so that a request which wakes a worker the browser stopped
// mid-recording still reaches it; once the state is restored, only while a recording runs.
const listeners = requestListeners(recorder, ready);
listeners.attach();
const followRecording = (recording: boolean) => (recording ? listeners.attach() : listeners.detach());
void ready.then(() => followRecording(recorder.settings.isRecording));
const extensionOrigin = new URL(chrome.runtime.getURL('')).origin;

const BADGE_KEYS = [
  'isRecording',
  'recordedCount',
  'profile',
  'recordOnlyCurrentTab',
  'currentRecordingTabId',
  'pendingSaveReason',
];

chrome.runtime.onInstalled.addListener(() => {
  void (async () => {
    await ready;
    await writeSettings(await readSettings());
    await recorder.refreshBadge();
  })();
});

chrome.runtime.onMessage.addListener((message: Message, sender, sendResponse) => {
  const kind = senderKind(sender, chrome.runtime.id, extensionOrigin);
  void route(message, kind, sender.tab?.id ?? -1).then(sendResponse);
  return true;
});

chrome.storage.onChanged.addListener((changes, area) => {
  if (area !== 'local') return;
  const changed = Object.fromEntries(Object.entries(changes).map(([key, change]) => [key, change.newValue]));
  recorder.settings = mergeSettings({ ...recorder.settings, ...changed });
  if ('isRecording' in changes) {
    followRecording(recorder.settings.isRecording);
    void mirrorRecording(recorder.settings.isRecording);
  }
  if (BADGE_KEYS.some((key) => key in changes)) void recorder.refreshBadge();
});

chrome.tabs.onActivated.addListener(() => void recorder.refreshBadge());
chrome.tabs.onUpdated.addListener((_tabId, change) => {
  if (change.url || change.status === 'complete') void recorder.refreshBadge();
});
