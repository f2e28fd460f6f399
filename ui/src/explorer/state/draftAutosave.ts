import type { StoreApi } from 'zustand/vanilla';
import type { ApiRequest } from '../../workspace/records';
import type { ExplorerState } from './explorerState';

export const AUTOSAVE_DELAY_MS = 800;

export interface DraftAutosave {
  /** Saves the current draft at once (the save shortcut); resolves when it is stored. */
  saveNow(): Promise<void>;
  /** Writes a save still waiting at once (before the workspace is loaded from the server). */
  flush(): Promise<void>;
  /** The current draft counts as saved: a load from the server has just put it there. */
  acceptCurrent(): void;
  /** Stops watching; a save still waiting is written, not dropped. */
  stop(): Promise<void>;
}

/**
 * A draft saved onto its stored record. A request no longer stored is skipped: a draft outliving
 * its deleted request must not bring it back. Where the request sits (collection, folder, order)
 * is taken from the store: the sidebar moves and reorders it while its tab is open, and the
 * draft, which the editor never moves, would otherwise put it back.
 */
export function ontoStored(
  save: (request: ApiRequest) => Promise<unknown>,
  getStored: (id: string) => Promise<ApiRequest | undefined>,
): (request: ApiRequest) => Promise<void> {
  return async (request) => {
    const stored = await getStored(request.id);
    if (!stored) return;
    const { collectionId, folderId, order } = stored;
    await save({ ...request, collectionId, folderId, order });
  };
}

const serialise = (request: ApiRequest): string =>
  JSON.stringify(request, (key, value: unknown) => (key === 'fileRef' ? undefined : value));

/**
 * Saves the draft through `save` 800 ms after its last change. A draft is saved only when
 * its serialised form differs from the last one saved this way.
 */
export function startDraftAutosave(
  explorer: StoreApi<ExplorerState>,
  save: (request: ApiRequest) => Promise<unknown>,
  delayMs = AUTOSAVE_DELAY_MS,
): DraftAutosave {
  let lastSaved: string | null = null;
  let pending: ApiRequest | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;

  function write(): Promise<void> {
    clearTimeout(timer);
    timer = undefined;
    const draft = pending;
    pending = null;
    if (!draft) return Promise.resolve();
    const form = serialise(draft);
    // Back to the form saved last: nothing is left to write.
    if (form === lastSaved) return Promise.resolve();
    lastSaved = form;
    return save(draft).then(
      () => undefined,
      (error: unknown) => {
        if (lastSaved === form) lastSaved = null;
        console.error('[API Explorer] automatic save failed', error);
      },
    );
  }

  function onDraft(draft: ApiRequest | null): void {
    if (!draft) return;
    // Switching to another request writes the edits still waiting for the previous one.
    if (pending && pending.id !== draft.id) void write();
    clearTimeout(timer);
    // Compared with the last saved form only when written: serialising a draft with a body of
    // megabytes on every keystroke would cost more than the keystroke itself.
    pending = draft;
    timer = setTimeout(() => void write(), delayMs);
  }

  onDraft(explorer.getState().draftRequest);
  const unsubscribe = explorer.subscribe((state, previous) => {
    if (state.draftRequest !== previous.draftRequest) onDraft(state.draftRequest);
  });

  return {
    async saveNow() {
      clearTimeout(timer);
      pending = null;
      const draft = explorer.getState().draftRequest;
      if (!draft) return;
      lastSaved = serialise(draft);
      await save(draft);
    },
    flush: write,
    acceptCurrent() {
      clearTimeout(timer);
      pending = null;
      const draft = explorer.getState().draftRequest;
      lastSaved = draft ? serialise(draft) : null;
    },
    stop() {
      unsubscribe();
      return write();
    },
  };
}
