import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { envelope, fakeServer } from '../../test/fakeServer';
import { freshLocalStore } from '../../test/localStore';
import { useAuthStore } from '../account/authStore';
import { completeSignIn } from '../account/signInFlow';
import { toUserSet } from '../api/userSet';
import { explorerState } from '../explorer/state/explorerState';
import { changeQueue } from '../sync/changeQueue';
import { syncState } from '../sync/syncState';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { getAllRequests, getCollections } from '../workspace/store/tree';
import { signOut } from './signOut';

describe('sign-out', () => {
  beforeEach(() => {
    freshLocalStore();
    localStorage.clear();
    sessionStorage.clear();
    useAuthStore.getState().setUser(null);
    useWorkspaceStore.getState().reset();
  });
  afterEach(() => vi.unstubAllGlobals());

  it('signs out without a server call, forgetting both tokens, the stores and the local data', async () => {
    const server = fakeServer({});
    const doc = toUserSet({ collections: [{ id: 'c1', name: 'C', requests: [{ id: 'r1', name: 'R' }] }] });
    await completeSignIn(doc, () => {});
    expect(await getCollections()).toHaveLength(1);
    explorerState.getState().setActiveCollection('c1');
    explorerState.getState().setSearchOpen(true);
    localStorage.setItem('access_token', 't');
    localStorage.setItem('login_cookie_token', 'c');
    localStorage.setItem('theme-mode', 'dark');
    useAuthStore.getState().setUser(toUserSet({}).user);
    useWorkspaceStore.getState().set_user_set(toUserSet({}));
    const steps: string[] = [];
    await signOut(
      (to, options) => steps.push(`navigate ${to} ${options.replace}`),
      () => steps.push('close menu'),
    );
    expect(steps).toEqual(['close menu', 'navigate /login true']);
    expect(server.calls).toHaveLength(0);
    expect(localStorage.getItem('access_token')).toBeNull();
    expect(localStorage.getItem('login_cookie_token')).toBeNull();
    expect(localStorage.getItem('theme-mode')).toBe('dark');
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    expect(useWorkspaceStore.getState().workspace).toBeNull();
    expect(await getCollections()).toEqual([]);
    expect(await getAllRequests()).toEqual([]);
    expect(explorerState.getState()).toMatchObject({ activeCollectionId: null, searchOpen: false });
    expect(changeQueue.getState().changes).toEqual([]);
  });

  describe('with unsaved work', () => {
    const queued = { id: 'op-1', type: 'update_collection', createdAt: '2026-01-01T00:00:00.000Z' } as never;

    async function signedInWithUnsavedWork() {
      await completeSignIn(toUserSet({ id: 'w1', collections: [{ id: 'c1', name: 'C' }] }), () => {});
      localStorage.setItem('access_token', 't');
      localStorage.setItem('save-mode', 'change_queue');
      changeQueue.getState().setAll([queued]);
      syncState.getState().markDirty();
    }

    it('saves it first, then signs out', async () => {
      await signedInWithUnsavedWork();
      const server = fakeServer({ '/commit_user_set': envelope({ results: [{ success: true }] }) });
      const confirmDiscard = vi.fn(async () => true);
      const navigate = vi.fn();
      await signOut(navigate, undefined, confirmDiscard);
      expect(server.calls.map((c) => [c.path, c.body])).toEqual([
        ['/commit_user_set', { changes: [queued] }],
      ]);
      expect(confirmDiscard).not.toHaveBeenCalled();
      expect(navigate).toHaveBeenCalledWith('/login', { replace: true });
    });

    it.each([
      ['declined: stays signed in with the work kept', false],
      ['accepted: signs out and empties the queue', true],
    ])('a failed save asks before discarding; %s', async (_, answer) => {
      await signedInWithUnsavedWork();
      fakeServer({ '/commit_user_set': envelope({}, 500) });
      const confirmDiscard = vi.fn(async () => answer);
      const navigate = vi.fn();
      await signOut(navigate, undefined, confirmDiscard);
      expect(confirmDiscard).toHaveBeenCalledOnce();
      expect(navigate).toHaveBeenCalledTimes(answer ? 1 : 0);
      expect(localStorage.getItem('access_token') === null).toBe(answer);
      expect(changeQueue.getState().changes).toEqual(answer ? [] : [queued]);
      expect(await getCollections()).toHaveLength(answer ? 0 : 1);
    });
  });
});
