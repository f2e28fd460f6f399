import { beforeEach, describe, expect, it } from 'vitest';
import { makeRequest } from '../../../test/records';
import { createExplorerState } from '../state/explorerState';
import { patchRequestDraft } from './requestEdits';

let explorer: ReturnType<typeof createExplorerState>;
const a = makeRequest({ id: 'a', url: 'http://a.test/' });
const b = makeRequest({ id: 'b', url: 'http://b.test/' });
const tabUrl = (id: string) => explorer.getState().openTabs.find((tab) => tab.requestId === id)?.draft.url;

beforeEach(() => {
  explorer = createExplorerState();
  explorer.getState().openTab(a);
  explorer.getState().openTab(b);
});

describe('an edit lands in the request it was made for', () => {
  it('the request on show takes it in its draft and its tab', () => {
    patchRequestDraft(explorer, 'b', (draft) => ({ url: `${draft.url}x` }));
    expect(explorer.getState().draftRequest).toMatchObject({ id: 'b', url: 'http://b.test/x' });
    expect(tabUrl('b')).toBe('http://b.test/x');
  });

  it('a late edit for a request no longer on show goes to its tab, and the draft on show is untouched', () => {
    const shown = explorer.getState().draftRequest;
    patchRequestDraft(explorer, 'a', (draft) => ({ url: `${draft.url}late` }));
    expect(explorer.getState().draftRequest).toBe(shown);
    expect(tabUrl('a')).toBe('http://a.test/late');
    expect(tabUrl('b')).toBe('http://b.test/');
    explorer.getState().openTab(a);
    expect(explorer.getState().draftRequest?.url).toBe('http://a.test/late');
  });

  it('a late edit for a closed tab changes nothing', () => {
    explorer.getState().closeTab('a');
    const before = explorer.getState();
    patchRequestDraft(explorer, 'a', () => ({ url: 'lost' }));
    expect(explorer.getState()).toBe(before);
  });
});
