// A stand-in for the few extension APIs the engine calls, installed as the global `chrome` for
// unit tests: storage that keeps what is written, the toolbar button's last state, the tabs a
// test sets up and the downloads asked for. Reset before every test.
import { beforeEach } from 'vitest';

type Listener = (changes: Record<string, { oldValue?: unknown; newValue?: unknown }>, area: string) => void;

function storageArea(name: string, listeners: Listener[]) {
  let data: Record<string, unknown> = {};
  const notify = (changes: Record<string, { oldValue?: unknown; newValue?: unknown }>) => {
    for (const listener of listeners) listener(changes, name);
  };
  return {
    reset: () => (data = {}),
    dump: () => structuredClone(data),
    async get(keys?: string | string[] | null) {
      const wanted = keys === null || keys === undefined ? Object.keys(data) : [keys].flat();
      return structuredClone(
        Object.fromEntries(wanted.filter((key) => key in data).map((key) => [key, data[key]])),
      );
    },
    async set(items: Record<string, unknown>) {
      const changes: Record<string, { oldValue?: unknown; newValue?: unknown }> = {};
      for (const [key, value] of Object.entries(items)) {
        changes[key] = { oldValue: data[key], newValue: structuredClone(value) };
        data[key] = structuredClone(value);
      }
      notify(changes);
    },
    async remove(keys: string | string[]) {
      for (const key of [keys].flat()) delete data[key];
    },
    async setAccessLevel() {},
    onChanged: { addListener: (listener: Listener) => listeners.push(listener) },
  };
}

const changeListeners: Listener[] = [];

export const fakeChrome = {
  runtime: { id: 'recorder-id', getURL: (path: string) => `chrome-extension://recorder-id/${path}` },
  storage: {
    local: storageArea('local', changeListeners),
    session: storageArea('session', []),
    onChanged: { addListener: (listener: Listener) => changeListeners.push(listener) },
  },
  action: {
    state: {} as { text?: string; color?: string; icon?: Record<string, string>; title?: string },
    popupsOpened: 0,
    async setBadgeText({ text }: { text: string }) {
      fakeChrome.action.state.text = text;
    },
    async setBadgeBackgroundColor({ color }: { color: string }) {
      fakeChrome.action.state.color = color;
    },
    async setIcon({ path }: { path: Record<string, string> }) {
      fakeChrome.action.state.icon = path;
    },
    async setTitle({ title }: { title: string }) {
      fakeChrome.action.state.title = title;
    },
    async openPopup() {
      fakeChrome.action.popupsOpened += 1;
    },
  },
  tabs: {
    list: [] as Array<Partial<chrome.tabs.Tab>>,
    async query(query: { active?: boolean }) {
      return fakeChrome.tabs.list.filter((tab) => query.active === undefined || tab.active === query.active);
    },
  },
  downloads: {
    started: [] as Array<{ url: string; filename?: string; saveAs?: boolean }>,
    async download(options: { url: string; filename?: string; saveAs?: boolean }) {
      fakeChrome.downloads.started.push(options);
      return fakeChrome.downloads.started.length;
    },
  },
};

(globalThis as unknown as { chrome: unknown }).chrome = fakeChrome;

beforeEach(() => {
  fakeChrome.storage.local.reset();
  fakeChrome.storage.session.reset();
  fakeChrome.action.state = {};
  fakeChrome.action.popupsOpened = 0;
  fakeChrome.tabs.list = [];
  fakeChrome.downloads.started = [];
});
