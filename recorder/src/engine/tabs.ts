// The tab a recording follows: the first http(s) tab among the active tab of the current
// window, that of the last focused window, the most recently used tab of the current window,
// and the most recently used tab of any window.

export interface ChosenTab {
  id: number | null;
  title: string;
  host: string;
  url: string;
}

const isWebPage = (tab: chrome.tabs.Tab) => /^https?:\/\//i.test(tab.url ?? '');

function mostRecent(tabs: chrome.tabs.Tab[]): chrome.tabs.Tab | undefined {
  return tabs.filter(isWebPage).sort((a, b) => (b.lastAccessed ?? 0) - (a.lastAccessed ?? 0))[0];
}

export async function chooseTab(): Promise<ChosenTab> {
  const candidates: Array<() => Promise<chrome.tabs.Tab | undefined>> = [
    async () => (await chrome.tabs.query({ active: true, currentWindow: true })).find(isWebPage),
    async () => (await chrome.tabs.query({ active: true, lastFocusedWindow: true })).find(isWebPage),
    async () => mostRecent(await chrome.tabs.query({ currentWindow: true })),
    async () => mostRecent(await chrome.tabs.query({})),
  ];
  for (const candidate of candidates) {
    const tab = await candidate();
    if (tab?.url) {
      return { id: tab.id ?? null, title: tab.title ?? '', host: new URL(tab.url).hostname, url: tab.url };
    }
  }
  return { id: null, title: '', host: '', url: '' };
}
