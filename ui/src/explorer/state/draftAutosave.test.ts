import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { newRequest } from '../../workspace/factories';
import type { ApiRequest } from '../../workspace/records';
import { ontoStored, startDraftAutosave } from './draftAutosave';
import { createExplorerState } from './explorerState';

let explorer: ReturnType<typeof createExplorerState>;
let saved: ApiRequest[];
const save = async (request: ApiRequest) => {
  saved.push(request);
};

beforeEach(() => {
  vi.useFakeTimers();
  explorer = createExplorerState();
  saved = [];
});
afterEach(() => vi.useRealTimers());

const request = (name: string) => ({ ...newRequest({ name }), id: name });

describe('the automatic save of the draft', () => {
  it('saves a burst of edits once, 800 ms after the last one', async () => {
    explorer.getState().openTab(request('a'));
    const autosave = startDraftAutosave(explorer, save);
    await vi.advanceTimersByTimeAsync(800);
    expect(saved.map((r) => r.url)).toEqual(['']); // opening saves once, unchanged

    for (const url of ['h', 'ht', 'htt']) {
      explorer.getState().patchDraftRequest({ url });
      await vi.advanceTimersByTimeAsync(500);
    }
    expect(saved).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(300);
    expect(saved.map((r) => r.url)).toEqual(['', 'htt']);
    await autosave.stop();
  });

  it('does not save a draft whose serialised form was saved last', async () => {
    const autosave = startDraftAutosave(explorer, save);
    explorer.getState().openTab(request('a'));
    await vi.advanceTimersByTimeAsync(800);
    explorer.getState().patchDraftRequest({ url: 'x' });
    explorer.getState().patchDraftRequest({ url: '' });
    await vi.advanceTimersByTimeAsync(2000);
    expect(saved).toHaveLength(1);
    await autosave.stop();
  });

  it('writes a save still waiting when the explorer closes', async () => {
    const autosave = startDraftAutosave(explorer, save);
    explorer.getState().openTab(request('a'));
    explorer.getState().patchDraftRequest({ url: 'last keystrokes' });
    await autosave.stop();
    expect(saved.map((r) => r.url)).toEqual(['last keystrokes']);
    await vi.advanceTimersByTimeAsync(2000);
    explorer.getState().patchDraftRequest({ url: 'after close' });
    await vi.advanceTimersByTimeAsync(2000);
    expect(saved).toHaveLength(1);
  });

  it('writes the waiting edits of one request when another becomes the draft', async () => {
    const autosave = startDraftAutosave(explorer, save);
    explorer.getState().openTab(request('a'));
    explorer.getState().patchDraftRequest({ url: 'edited a' });
    explorer.getState().openTab(request('b'));
    explorer.getState().closeTab('a');
    await vi.advanceTimersByTimeAsync(800);
    expect(saved.map((r) => [r.id, r.url])).toEqual([
      ['a', 'edited a'],
      ['b', ''],
    ]);
    await autosave.stop();
  });

  it('saves at once on request and then has nothing waiting', async () => {
    const autosave = startDraftAutosave(explorer, save);
    explorer.getState().openTab(request('a'));
    explorer.getState().patchDraftRequest({ url: 'now' });
    await autosave.saveNow();
    expect(saved.map((r) => r.url)).toEqual(['now']);
    await vi.advanceTimersByTimeAsync(2000);
    await autosave.stop();
    expect(saved).toHaveLength(1);
  });

  it('logs a failed save and tries again on the next change', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const failing = vi.fn().mockRejectedValueOnce(new Error('disk full')).mockResolvedValue(true);
    const autosave = startDraftAutosave(explorer, failing);
    explorer.getState().openTab(request('a'));
    await vi.advanceTimersByTimeAsync(800);
    expect(errors).toHaveBeenCalledWith('[API Explorer] automatic save failed', expect.any(Error));
    explorer.getState().setDraftRequest({ ...explorer.getState().draftRequest! });
    await vi.advanceTimersByTimeAsync(800);
    expect(failing).toHaveBeenCalledTimes(2);
    await autosave.stop();
    errors.mockRestore();
  });
});

describe('around loads and deletions', () => {
  it('a draft a load has just put in place is not saved back', async () => {
    const autosave = startDraftAutosave(explorer, save);
    explorer.getState().openTab(request('a'));
    explorer.getState().setDraftRequest({ ...request('a'), url: 'from the server' });
    autosave.acceptCurrent();
    await vi.advanceTimersByTimeAsync(2000);
    expect(saved).toEqual([]);
    await autosave.stop();
  });

  it('flush writes the waiting save at once', async () => {
    const autosave = startDraftAutosave(explorer, save);
    explorer.getState().openTab(request('a'));
    explorer.getState().patchDraftRequest({ url: 'waiting' });
    await autosave.flush();
    expect(saved.map((r) => r.url)).toEqual(['waiting']);
    await autosave.stop();
  });

  it('never writes a request that is no longer stored, and keeps where the store has it', async () => {
    const moved = { ...request('kept'), collectionId: 'c2', folderId: 'f2', order: 9 };
    const stored = new Map([['kept', moved]]);
    const guarded = ontoStored(save, async (id) => stored.get(id));
    await guarded(request('deleted'));
    await guarded({ ...request('kept'), url: 'edited' });
    expect(
      saved.map(({ id, url, collectionId, folderId, order }) => [id, url, collectionId, folderId, order]),
    ).toEqual([['kept', 'edited', 'c2', 'f2', 9]]);
  });
});
