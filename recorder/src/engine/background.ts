// The recorder's service worker. The recording engine lands here; for now it only
// announces itself so that the package loads and can be inspected.
chrome.runtime.onInstalled.addListener(() => {
  console.info('[Corvane Recorder] installed');
});
