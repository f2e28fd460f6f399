import { QueryClient } from '@tanstack/react-query';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferredServer } from '../../test/deferredServer';
import { freshLocalStore } from '../../test/localStore';
import { initTestLocalization } from '../../test/localization';
import { toUserSet } from '../api/userSet';
import type { UserSet } from '../api/wireRecords';
import { workspaceActions } from '../workspace/actions';
import { newCollection, newRequest } from '../workspace/factories';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { getCollections } from '../workspace/store/tree';
import { holdAutoSave } from './autoSaveTimer';
import { changeQueue, registerChangeQueue } from './changeQueue';
import { setSyncNotifier } from './notices';
import { refreshWorkspace } from './refreshWorkspace';
import { markReloadNeeded } from './reloadNeeded';
import { setSaveMode } from './saveMode';
import { saveWorkspace } from './saveWorkspace';
import { addSeedHooks } from './seedHooks';
import { adoptSignedInDocument } from './signInAdoption';
import { registerSyncStatus, syncState } from './syncState';
import { readUnsaved } from './unsavedMark';

const actions = workspaceActions(new QueryClient());
const OWNER = { id: 'w1', user: { id: 'u1' } };
const documentWith = (...names: string[]): UserSet =>
  toUserSet({ ...OWNER, name: 'W', collections: names.map((name) => ({ id: name, name })) });

let server: ReturnType<typeof deferredServer>;
let stops: (() => void)[];
const notices = vi.fn();

beforeAll(() => initTestLocalization());
beforeEach(() => {
  freshLocalStore();
  localStorage.clear();
  localStorage.setItem('access_token', 't');
  server = deferredServer();
  useWorkspaceStore.getState().set_user_set(documentWith());
  syncState.setState({ dirty: false, status: 'idle', lastSyncedAt: null, edits: 0 });
  changeQueue.getState().setAll([]);
  notices.mockReset();
  setSyncNotifier(notices);
  stops = [registerSyncStatus(), registerChangeQueue()];
});
afterEach(async () => {
  // Whatever is still on its way fails, so no save or refresh outlives its test.
  for (let round = 0; round < 5; round++) {
    server.held.forEach((call) => call.answer({}, 500));
    await new Promise((resolve) => setTimeout(resolve));
  }
  stops.forEach((stop) => stop());
  vi.unstubAllGlobals();
});

const state = () => syncState.getState();
const collectionNames = async () => (await getCollections()).map((c) => c.name);
const sentNames = (body: unknown) =>
  (body as { payload: { workspace: UserSet } }).payload.workspace.collections.map((c) => c.name);
const nextTask = () => new Promise((resolve) => setTimeout(resolve));
const edit = (name: string) => actions.saveCollection(newCollection(name));

describe('saving a snapshot', () => {
  it('keeps an edit made while the save is on its way unsaved, skips the refresh, and sends it next time', async () => {
    await edit('A');
    const saving = saveWorkspace();
    const first = await server.next('/save_user_set');
    expect(state().status).toBe('syncing');
    await edit('B');
    first.answer();
    expect(await saving).toBe(true);
    expect(state()).toMatchObject({ dirty: true, status: 'idle' });
    expect(state().lastSyncedAt).not.toBeNull();
    await nextTask();
    expect(server.paths()).toEqual(['/save_user_set']);

    const again = saveWorkspace();
    const second = await server.next('/save_user_set');
    expect(sentNames(second.body).sort()).toEqual(['A', 'B']);
    second.answer();
    await again;
    expect(state()).toMatchObject({ dirty: false, status: 'saved' });
    // Now the server's copy is loaded back.
    (await server.next('/get_user_set')).answer({ workspace: documentWith('A', 'B') });
  });

  it('starts nothing when asked again while a save is on its way', async () => {
    await edit('A');
    const first = saveWorkspace();
    const second = saveWorkspace();
    (await server.next('/save_user_set')).answer();
    expect(await Promise.all([first, second])).toEqual([true, true]);
    expect(server.paths().filter((path) => path === '/save_user_set')).toHaveLength(1);
  });

  it('a failed save shows the retry, keeps the edits unsaved, and the 120 s timer tries again', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    const release = holdAutoSave();
    try {
      await edit('A');
      const saving = saveWorkspace();
      (await server.next('/save_user_set')).answer({}, 500);
      expect(await saving).toBe(false);
      expect(state()).toMatchObject({ dirty: true, status: 'error' });
      expect(readUnsaved()).toEqual({ account: 'u1', workspace: 'w1' });
      vi.advanceTimersByTime(120_000);
      (await server.next('/save_user_set')).answer();
      await vi.waitFor(() => expect(state().status).toBe('saved'));
      expect(readUnsaved()).toBeNull();
    } finally {
      release();
      vi.useRealTimers();
    }
  });

  it('sends nothing while signed out and counts as saved', async () => {
    localStorage.removeItem('access_token');
    await edit('A');
    expect(await saveWorkspace()).toBe(true);
    expect(state()).toMatchObject({ dirty: false, status: 'saved' });
    expect(server.held).toEqual([]);
  });

  it('after an import whose reload failed, reads the server first and keeps what only it has', async () => {
    await edit('Local');
    markReloadNeeded();
    const saving = saveWorkspace();
    (await server.next('/get_user_set')).answer({ workspace: documentWith('Imported') });
    const save = await server.next('/save_user_set');
    expect(sentNames(save.body)).toEqual(['Local', 'Imported']);
    save.answer();
    expect(await saving).toBe(true);
  });
});

describe('committing the queue', () => {
  beforeEach(() => setSaveMode('change_queue'));

  it('never folds a later operation into one being sent, and removes exactly the sent ones', async () => {
    const request = newRequest({ collectionId: 'c' });
    await actions.saveRequest(request);
    const saving = saveWorkspace();
    const commit = await server.next('/commit_user_set');
    await actions.saveRequest({ ...request, name: 'Edited' });
    expect(changeQueue.getState().changes.map((op) => op.type)).toEqual(['create_request', 'update_request']);
    commit.answer({ results: [{ success: true }] });
    expect(await saving).toBe(true);
    expect(changeQueue.getState().changes).toMatchObject([
      { type: 'update_request', update_descriptor: { name: 'Edited' } },
    ]);
    expect(state().dirty).toBe(true);
  });

  it('reports rejected operations once and drops them with the rest', async () => {
    await edit('A');
    await edit('B');
    const saving = saveWorkspace();
    (await server.next('/commit_user_set')).answer({ results: [{ success: true }, { success: false }] });
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await saving).toBe(true);
    expect(notices).toHaveBeenCalledWith("1 change couldn't be saved", 'error');
    expect(errors).toHaveBeenCalledWith('[commit] some changes were rejected by the server', [
      { success: false },
    ]);
    expect(changeQueue.getState().changes).toEqual([]);
    expect(state().status).toBe('saved');
    errors.mockRestore();
  });

  it('a failed commit keeps every operation queued', async () => {
    await edit('A');
    const saving = saveWorkspace();
    (await server.next('/commit_user_set')).answer({}, 503);
    expect(await saving).toBe(false);
    expect(changeQueue.getState().changes).toHaveLength(1);
    expect(state().status).toBe('error');
  });

  it('an empty queue sends nothing and counts as saved', async () => {
    state().markDirty();
    expect(await saveWorkspace()).toBe(true);
    expect(server.held).toEqual([]);
    expect(state().dirty).toBe(false);
  });
});

describe('refreshing', () => {
  it('never loads over an edit made while the document was on its way', async () => {
    const refreshing = refreshWorkspace();
    const get = await server.next('/get_user_set');
    await edit('Local edit');
    get.answer({ workspace: documentWith('Server') });
    expect(await refreshing).toBe(false);
    expect(await collectionNames()).toEqual(['Local edit']);
  });

  it('writes a waiting draft before the load, which then calls the load off', async () => {
    const remove = addSeedHooks({ beforeSeed: () => edit('Waiting draft').then(), afterSeed: vi.fn() });
    try {
      const refreshing = refreshWorkspace();
      (await server.next('/get_user_set')).answer({ workspace: documentWith('Server') });
      expect(await refreshing).toBe(false);
      expect(await collectionNames()).toEqual(['Waiting draft']);
    } finally {
      remove();
    }
  });

  it('loads the server copy when nothing changed, then lets the screens rebuild from it', async () => {
    const seen: string[][] = [];
    const remove = addSeedHooks({
      beforeSeed: async () => undefined,
      afterSeed: async () => void seen.push(await collectionNames()),
    });
    try {
      const refreshing = refreshWorkspace();
      (await server.next('/get_user_set')).answer({ workspace: documentWith('Server') });
      expect(await refreshing).toBe(true);
      expect(seen).toEqual([['Server']]);
    } finally {
      remove();
    }
  });

  it('saves unsaved edits first, and when that fails loads nothing', async () => {
    await edit('Unsaved');
    const refreshing = refreshWorkspace();
    (await server.next('/save_user_set')).answer({}, 500);
    expect(await refreshing).toBe(false);
    expect(server.paths()).toEqual(['/save_user_set']);
    expect(await collectionNames()).toEqual(['Unsaved']);
  });
});

describe('the load after a sign-in', () => {
  const neverAsked = () => Promise.reject(new Error('not asked'));

  it("saves what this account left unsaved before taking the server's copy", async () => {
    await edit('Left unsaved');
    syncState.setState({ dirty: false, status: 'idle' }); // a new page: only the stored mark remains
    const loading = adoptSignedInDocument(documentWith('Old'), neverAsked);
    const save = await server.next('/save_user_set');
    expect(sentNames(save.body)).toEqual(['Left unsaved']);
    save.answer();
    (await server.next('/get_user_set')).answer({ workspace: documentWith('Left unsaved') });
    expect(await loading).toBe('adopted');
    expect(await collectionNames()).toEqual(['Left unsaved']);
    expect(readUnsaved()).toBeNull();
  });

  it('keeps the local copy behind "Retry" when that save fails', async () => {
    await edit('Left unsaved');
    syncState.setState({ dirty: false, status: 'idle' });
    const loading = adoptSignedInDocument(documentWith('Old'), neverAsked);
    (await server.next('/save_user_set')).answer({}, 500);
    expect(await loading).toBe('kept local');
    expect(await collectionNames()).toEqual(['Left unsaved']);
    expect(state()).toMatchObject({ dirty: true, status: 'error' });
  });

  it("asks before discarding another account's unsaved work, and keeps it when refused", async () => {
    setSaveMode('change_queue');
    await edit('Theirs');
    const other = toUserSet({ id: 'w2', user: { id: 'u2' }, collections: [{ id: 'mine', name: 'Mine' }] });
    expect(await adoptSignedInDocument(other, async () => false)).toBe('declined');
    expect(await collectionNames()).toEqual(['Theirs']);
    expect(changeQueue.getState().changes).toHaveLength(1);

    expect(await adoptSignedInDocument(other, async () => true)).toBe('adopted');
    expect(await collectionNames()).toEqual(['Mine']);
    expect(changeQueue.getState().changes).toEqual([]);
    expect(readUnsaved()).toBeNull();
    expect(server.held).toEqual([]);
  });
});
