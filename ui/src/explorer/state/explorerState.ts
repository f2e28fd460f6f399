import { useStore } from 'zustand';
import { createStore, type StoreApi } from 'zustand/vanilla';
import { copyDraft } from '../../workspace/copy';
import type { ApiRequest, ResponseRecord } from '../../workspace/records';

export interface OpenTab {
  requestId: string;
  /** The tab's working copy; its id equals `requestId`. */
  draft: ApiRequest;
  /** The last result shown in this tab; never stored. */
  response: ResponseRecord | null;
  pinned?: boolean;
}

export interface RevealTarget {
  /** Null for a request in no collection, which the tree always shows at its top. */
  collectionId: string | null;
  folderId?: string;
  requestId?: string;
}

interface ExplorerFields {
  activeCollectionId: string | null;
  activeFolderId: string | null;
  activeRequestId: string | null;
  activeEnvironmentId: string | null;
  draftRequest: ApiRequest | null;
  activeResponse: ResponseRecord | null;
  isExecuting: boolean;
  revealTarget: RevealTarget | null;
  searchOpen: boolean;
  openTabs: OpenTab[];
  activeTabId: string | null;
}

export interface ExplorerState extends ExplorerFields {
  reset(): void;
  setActiveCollection(id: string | null): void;
  setActiveFolder(id: string | null): void;
  setActiveRequest(id: string | null): void;
  setActiveEnvironment(id: string | null): void;
  setDraftRequest(request: ApiRequest | null): void;
  patchDraftRequest(fields: Partial<ApiRequest>): void;
  setActiveResponse(record: ResponseRecord | null): void;
  setIsExecuting(flag: boolean): void;
  setRevealTarget(target: RevealTarget | null): void;
  setSearchOpen(flag: boolean): void;
  openTab(request: ApiRequest): void;
  closeTab(id: string): void;
  closeOtherTabs(id: string): void;
  closeAllTabs(): void;
  togglePin(id: string): void;
  syncTabName(id: string, name: string): void;
  restoreTabs(tabs: OpenTab[], activeId: string | null): void;
}

const START: ExplorerFields = {
  activeCollectionId: null,
  activeFolderId: null,
  activeRequestId: null,
  activeEnvironmentId: null,
  draftRequest: null,
  activeResponse: null,
  isExecuting: false,
  revealTarget: null,
  searchOpen: false,
  openTabs: [],
  activeTabId: null,
};

/** Pinned tabs first, each group in its previous order. */
function pinnedFirst(tabs: OpenTab[]): OpenTab[] {
  return [...tabs.filter((tab) => tab.pinned), ...tabs.filter((tab) => !tab.pinned)];
}

/** The fields that follow the active tab: its id, a copy of its draft and its response. */
function activate(tab: OpenTab | undefined): Partial<ExplorerFields> {
  return {
    activeTabId: tab?.requestId ?? null,
    activeRequestId: tab?.requestId ?? null,
    draftRequest: tab ? copyDraft(tab.draft) : null,
    activeResponse: tab?.response ?? null,
  };
}

/** The list with one tab changed; the same list when that tab is not open. */
function replaceTab(tabs: OpenTab[], id: string | null, change: (tab: OpenTab) => OpenTab): OpenTab[] {
  if (!tabs.some((tab) => tab.requestId === id)) return tabs;
  return tabs.map((tab) => (tab.requestId === id ? change(tab) : tab));
}

export function createExplorerState(): StoreApi<ExplorerState> {
  return createStore<ExplorerState>()((set, get) => ({
    ...START,
    reset: () => set(START),
    setActiveCollection: (id) => set({ activeCollectionId: id }),
    setActiveFolder: (id) => set({ activeFolderId: id }),
    setActiveRequest: (id) => set({ activeRequestId: id }),
    setActiveEnvironment: (id) => set({ activeEnvironmentId: id }),
    setDraftRequest(request) {
      const openTabs = request
        ? replaceTab(get().openTabs, request.id, (tab) => ({ ...tab, draft: request }))
        : get().openTabs;
      set({ draftRequest: request, activeResponse: null, openTabs });
    },
    patchDraftRequest(fields) {
      const { draftRequest, activeTabId, openTabs } = get();
      if (!draftRequest) return;
      const draft = { ...draftRequest, ...fields };
      // Only the tab of this very request takes it, so an edit never lands in another request's tab.
      const target = activeTabId === draft.id ? activeTabId : null;
      set({ draftRequest: draft, openTabs: replaceTab(openTabs, target, (tab) => ({ ...tab, draft })) });
    },
    setActiveResponse(record) {
      set({
        activeResponse: record,
        openTabs: replaceTab(get().openTabs, get().activeTabId, (tab) => ({ ...tab, response: record })),
      });
    },
    setIsExecuting: (flag) => set({ isExecuting: flag }),
    setRevealTarget: (target) => set({ revealTarget: target }),
    setSearchOpen: (flag) => set({ searchOpen: flag }),
    openTab(request) {
      const open = get().openTabs.find((tab) => tab.requestId === request.id);
      if (open) {
        set(activate(open));
        return;
      }
      const tab: OpenTab = { requestId: request.id, draft: copyDraft(request), response: null };
      set({ openTabs: [...get().openTabs, tab], ...activate(tab), draftRequest: copyDraft(request) });
    },
    closeTab(id) {
      const { openTabs, activeTabId } = get();
      const at = openTabs.findIndex((tab) => tab.requestId === id);
      if (at < 0) return;
      const rest = openTabs.filter((_, i) => i !== at);
      if (activeTabId !== id) {
        set({ openTabs: rest });
        return;
      }
      set({ openTabs: rest, ...activate(rest[at] ?? rest[at - 1]) });
    },
    closeOtherTabs(id) {
      const kept = get().openTabs.filter((tab) => tab.requestId === id || tab.pinned);
      set({ openTabs: kept, ...activate(kept.find((tab) => tab.requestId === id) ?? kept[0]) });
    },
    closeAllTabs() {
      const { openTabs, activeTabId } = get();
      const pinned = openTabs.filter((tab) => tab.pinned);
      if (pinned.some((tab) => tab.requestId === activeTabId)) {
        set({ openTabs: pinned });
        return;
      }
      set({ openTabs: pinned, ...activate(pinned[0]) });
    },
    togglePin(id) {
      set({
        openTabs: pinnedFirst(replaceTab(get().openTabs, id, (tab) => ({ ...tab, pinned: !tab.pinned }))),
      });
    },
    syncTabName(id, name) {
      const { openTabs, draftRequest } = get();
      set({
        openTabs: replaceTab(openTabs, id, (tab) => ({ ...tab, draft: { ...tab.draft, name } })),
        draftRequest: draftRequest?.id === id ? { ...draftRequest, name } : draftRequest,
      });
    },
    restoreTabs(tabs, activeId) {
      const openTabs = pinnedFirst(tabs);
      set({ openTabs, ...activate(openTabs.find((tab) => tab.requestId === activeId) ?? openTabs.at(-1)) });
    },
  }));
}

/** The page's explorer state. */
export const explorerState = createExplorerState();

export function useExplorerState<T>(selector: (state: ExplorerState) => T): T {
  return useStore(explorerState, selector);
}
