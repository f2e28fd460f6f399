import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeServer } from '../../test/fakeServer';
import { freshLocalStore } from '../../test/localStore';
import { useAuthStore } from '../account/authStore';
import { completeSignIn } from '../account/signInFlow';
import { toUserSet } from '../api/userSet';
import { explorerState } from '../explorer/state/explorerState';
import { changeQueue } from '../sync/changeQueue';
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
    changeQueue.getState().setAll([{ id: 'op-1' } as never]);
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
});
