import { create } from 'zustand';

/** A request handed over from the Mockwell screens, waiting for the API Explorer to open it. */
export interface RequestSeed {
  name: string;
  method: string;
  url: string;
  /** JSON text for the body, when the endpoint has one. */
  bodyJson?: string;
  /** A collection variable to set on "Mock Requests" for the mock's base URL. */
  mockUrlVar?: string;
  mockBaseUrl?: string;
}

interface RequestSeedState {
  /** At most one hand-over is pending; a newer one replaces it. */
  seed: RequestSeed | null;
  setSeed(seed: RequestSeed): void;
  /** Returns the pending seed and clears it, so it is taken exactly once. */
  takeSeed(): RequestSeed | null;
}

export const requestSeedStore = create<RequestSeedState>((set, get) => ({
  seed: null,
  setSeed: (seed) => set({ seed }),
  takeSeed() {
    const { seed } = get();
    if (seed) set({ seed: null });
    return seed;
  },
}));
