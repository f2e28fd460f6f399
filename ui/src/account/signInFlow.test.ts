import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from './authStore';
import { envelope, fakeServer } from '../../test/fakeServer';
import { checkSession, completeSignIn, sendSignupEvent, takeSignInTarget } from './signInFlow';
import { toUserSet } from '../api/userSet';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { freshLocalStore } from '../../test/localStore';

describe('sign-in flow', () => {
  beforeEach(() => {
    freshLocalStore();
    localStorage.clear();
    sessionStorage.clear();
    useAuthStore.getState().setUser(null);
    useWorkspaceStore.getState().reset();
  });
  afterEach(() => vi.unstubAllGlobals());

  it('uses a saved target once, then the explorer', () => {
    sessionStorage.setItem('post_login_redirect', '/join-workspace/abc');
    expect(takeSignInTarget()).toBe('/join-workspace/abc');
    expect(takeSignInTarget()).toBe('/api-explorer');
  });

  it('completes a sign-in: stores, user, then navigates to the saved target replacing history', async () => {
    sessionStorage.setItem('post_login_redirect', '/api-explorer/request/abc?tab=1');
    const navigate = vi.fn();
    const doc = toUserSet({ name: 'W', user: { email: 'a@b.co' } });
    await completeSignIn(doc, navigate);
    expect(useWorkspaceStore.getState().get_user_set()).toBe(doc);
    expect(useAuthStore.getState()).toMatchObject({ isAuthenticated: true, user: { email: 'a@b.co' } });
    expect(navigate).toHaveBeenCalledWith('/api-explorer/request/abc?tab=1', { replace: true });
    expect(sessionStorage.getItem('post_login_redirect')).toBeNull();
  });

  it('a failed session check signs the user out silently', async () => {
    useAuthStore.getState().setUser(toUserSet({}).user);
    fakeServer({});
    expect(await checkSession()).toBe('unauthenticated');
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
  });

  it('a successful session check sets the document and the user', async () => {
    localStorage.setItem('login_cookie_token', 'c');
    fakeServer({
      '/login_by_cookie_token': envelope({ token: 't' }),
      '/get_user_set': envelope({ workspace: { name: 'W', user: { login_name: 'ann' } } }),
    });
    expect(await checkSession()).toBe('authenticated');
    expect(useAuthStore.getState().user?.login_name).toBe('ann');
    expect(useWorkspaceStore.getState().workspace?.name).toBe('W');
  });

  it('pushes the Signup event, creating the data layer when missing', () => {
    delete window.dataLayer;
    sendSignupEvent();
    expect(window.dataLayer).toEqual([{ event: 'Signup' }]);
  });
});
