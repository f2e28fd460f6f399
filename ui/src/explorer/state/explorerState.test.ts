import { beforeEach, describe, expect, it } from 'vitest';
import { copyRecord } from '../../workspace/copy';
import { newRequest } from '../../workspace/factories';
import type { ApiRequest, ResponseRecord } from '../../workspace/records';
import { createExplorerState, type OpenTab } from './explorerState';

let store: ReturnType<typeof createExplorerState>;
const state = () => store.getState();
const tabIds = () => state().openTabs.map((tab) => tab.requestId);

const requests: Record<string, ApiRequest> = {};
const request = (id: string): ApiRequest =>
  (requests[id] ??= { ...newRequest({ name: id.toUpperCase() }), id });
const response = (status: number): ResponseRecord => ({
  status,
  statusText: '',
  duration: 0,
  headers: {},
  body: '',
  size: 0,
});

function openAll(...ids: string[]) {
  for (const id of ids) state().openTab(request(id));
}

beforeEach(() => {
  store = createExplorerState();
});

describe('opening tabs', () => {
  it('adds a tab at the end with copies of the request, shared with nothing', () => {
    openAll('a');
    const source = request('a');
    expect(tabIds()).toEqual(['a']);
    expect(state()).toMatchObject({ activeTabId: 'a', activeRequestId: 'a', activeResponse: null });
    expect(state().draftRequest).toEqual(source);
    expect(state().draftRequest).not.toBe(source);
    expect(state().openTabs[0].draft).not.toBe(state().draftRequest);
  });

  it('re-opening a request activates its tab with the unsaved draft and its response', () => {
    openAll('a');
    state().patchDraftRequest({ url: 'edited' });
    state().setActiveResponse(response(201));
    openAll('b', 'a');
    expect(tabIds()).toEqual(['a', 'b']);
    expect(state().draftRequest?.url).toBe('edited');
    expect(state().activeResponse?.status).toBe(201);
  });
});

describe('the draft', () => {
  it('patching without a draft does nothing', () => {
    const before = state();
    state().patchDraftRequest({ url: 'x' });
    expect(state()).toBe(before);
  });

  it('edits reach the active tab', () => {
    openAll('a', 'b');
    state().patchDraftRequest({ method: 'POST' });
    expect(state().openTabs.map((tab) => tab.draft.method)).toEqual(['GET', 'POST']);
  });

  it('replacing the draft with a request that has no tab leaves every tab alone, and edits stay out of the active tab', () => {
    openAll('a');
    const tabsBefore = state().openTabs;
    state().setDraftRequest(request('z'));
    expect(state().openTabs).toBe(tabsBefore);
    state().patchDraftRequest({ url: 'for z' });
    expect(state().openTabs[0].draft.url).toBe('');
  });

  it('setting the draft of an open request updates its tab and clears the response', () => {
    openAll('a', 'b');
    state().setActiveResponse(response(200));
    state().setDraftRequest({ ...request('a'), url: 'new' });
    expect(state().openTabs[0].draft.url).toBe('new');
    expect(state().activeResponse).toBeNull();
  });

  it('a chosen upload file survives switching tabs and back, and stays out of the stored form', () => {
    openAll('a', 'b');
    state().openTab(request('a'));
    const photo = new File(['png bytes'], 'photo.png');
    const fileRow = { key: 'f', value: 'photo.png', enabled: true, type: 'file' as const, fileRef: photo };
    state().patchDraftRequest({ body: { type: 'form-data', content: '', formData: [fileRow] } });
    state().openTab(request('b'));
    state().openTab(request('a'));
    expect(state().draftRequest!.body.formData![0].fileRef).toBe(photo);
    expect(state().openTabs[0].draft).not.toBe(state().draftRequest);
    expect(copyRecord(state().draftRequest!).body.formData![0]).toEqual({
      key: 'f',
      value: 'photo.png',
      enabled: true,
      type: 'file',
    });
  });
});

describe('closing tabs', () => {
  it.each([
    [
      'the active middle tab activates the one that moved into its place',
      ['a', 'b', 'c', 'd', 'e'],
      'c',
      'c',
      ['a', 'b', 'd', 'e'],
      'd',
    ],
    ['the active last tab activates the one before it', ['a', 'b', 'c'], 'c', 'c', ['a', 'b'], 'b'],
    ['the only tab leaves nothing', ['a'], 'a', 'a', [], null],
    ['an inactive tab changes nothing else', ['a', 'b', 'c'], 'c', 'a', ['b', 'c'], 'c'],
  ])('closing %s', (_, open, active, closed, remaining, nowActive) => {
    openAll(...open);
    openAll(active);
    state().setActiveResponse(response(500));
    state().closeTab(closed);
    expect(tabIds()).toEqual(remaining);
    expect(state().activeTabId).toBe(nowActive);
    expect(state().activeRequestId).toBe(nowActive);
    expect(state().draftRequest?.id ?? null).toBe(nowActive);
    if (nowActive === null) expect(state().activeResponse).toBeNull();
  });

  it('close all keeps the pinned tabs and activates the first when the active one is not pinned', () => {
    openAll('a', 'b', 'c', 'd');
    state().togglePin('b');
    state().togglePin('d');
    openAll('c');
    state().closeAllTabs();
    expect(tabIds()).toEqual(['b', 'd']);
    expect(state().activeTabId).toBe('b');
    expect(state().draftRequest?.id).toBe('b');
  });

  it('close all keeps a pinned active tab active, and with no pins clears everything', () => {
    openAll('a', 'b');
    state().togglePin('b');
    state().closeAllTabs();
    expect(state().activeTabId).toBe('b');
    state().togglePin('b');
    state().closeAllTabs();
    expect(state()).toMatchObject({
      openTabs: [],
      activeTabId: null,
      activeRequestId: null,
      draftRequest: null,
      activeResponse: null,
    });
  });

  it('close others keeps the tab and every pinned tab', () => {
    openAll('a', 'b', 'c', 'd');
    state().togglePin('d');
    state().closeOtherTabs('b');
    expect(tabIds()).toEqual(['d', 'b']);
    expect(state().activeTabId).toBe('b');
    state().closeOtherTabs('missing');
    expect(tabIds()).toEqual(['d']);
    expect(state().activeTabId).toBe('d');
  });
});

describe('pins, names and restore', () => {
  it('pinning the fourth of four moves it to the front; unpinning puts it behind the other pinned tabs', () => {
    openAll('a', 'b', 'c', 'd');
    state().togglePin('a');
    state().togglePin('d');
    expect(tabIds()).toEqual(['a', 'd', 'b', 'c']);
    state().togglePin('d');
    expect(tabIds()).toEqual(['a', 'd', 'b', 'c']);
    expect(state().openTabs[1].pinned).toBe(false);
    state().togglePin('c');
    expect(tabIds()).toEqual(['a', 'c', 'd', 'b']);
  });

  it('a rename reaches an inactive tab at once, and the draft when it is that request', () => {
    openAll('a', 'b');
    state().syncTabName('a', 'Renamed');
    expect(state().openTabs[0].draft.name).toBe('Renamed');
    expect(state().draftRequest?.name).toBe('B');
    state().syncTabName('b', 'Also');
    expect(state().draftRequest?.name).toBe('Also');
  });

  it('restores pinned first and falls back to the last tab when the active id is gone', () => {
    const tabs: OpenTab[] = ['a', 'b', 'c'].map((id) => ({
      requestId: id,
      draft: request(id),
      response: null,
      pinned: id === 'c',
    }));
    state().restoreTabs(tabs, 'gone');
    expect(tabIds()).toEqual(['c', 'a', 'b']);
    expect(state()).toMatchObject({ activeTabId: 'b', activeRequestId: 'b' });
    expect(state().draftRequest).toEqual(request('b'));
    state().restoreTabs(tabs, 'a');
    expect(state().activeTabId).toBe('a');
  });

  it('reset puts every field back', () => {
    openAll('a');
    state().setIsExecuting(true);
    state().setSearchOpen(true);
    state().setRevealTarget({ collectionId: 'c' });
    state().reset();
    expect(state()).toMatchObject({
      openTabs: [],
      activeTabId: null,
      draftRequest: null,
      isExecuting: false,
      searchOpen: false,
      revealTarget: null,
    });
  });
});
