import { cleanup } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, vi } from 'vitest';
import { initTestLocalization } from './localization';
import { freshLocalStore } from './localStore';
import { useAuthStore } from '../src/account/authStore';

/** Registers the hooks that give every test of the calling suite a signed-out app with empty storage. */
export function startEachTestSignedOut(): void {
  beforeAll(() => initTestLocalization());
  beforeEach(() => {
    freshLocalStore();
    localStorage.clear();
    sessionStorage.clear();
    useAuthStore.getState().setUser(null);
  });
  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
  });
}
