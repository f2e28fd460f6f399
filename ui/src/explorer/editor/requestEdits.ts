import type { StoreApi } from 'zustand/vanilla';
import type { ApiRequest } from '../../workspace/records';
import type { ExplorerState } from '../state/explorerState';

/** The fields an edit changes, worked out from the draft it lands in. */
export type DraftChange = (draft: ApiRequest) => Partial<ApiRequest>;

/**
 * Applies an edit to the draft of request `requestId`: the draft on show when it is that request,
 * otherwise the draft of its open tab, which the editor picks up when the tab is shown again. An
 * edit can arrive after the user switched to another request (a field committing when it is
 * left, a variable renamed once its environment is saved); it still belongs to the request it
 * was made for, never to the draft now on show. A request whose tab is gone takes nothing.
 */
export function patchRequestDraft(
  explorer: StoreApi<ExplorerState>,
  requestId: string,
  change: DraftChange,
): void {
  const { draftRequest, openTabs, patchDraftRequest } = explorer.getState();
  if (draftRequest?.id === requestId) {
    patchDraftRequest(change(draftRequest));
    return;
  }
  const tab = openTabs.find((open) => open.requestId === requestId);
  if (!tab) return;
  const draft = { ...tab.draft, ...change(tab.draft) };
  explorer.setState({
    openTabs: openTabs.map((open) => (open.requestId === requestId ? { ...open, draft } : open)),
  });
}
