import { create } from 'zustand';
import type { UserProfile } from '../api/wireRecords';
import { ACCESS_TOKEN_KEY, local } from '../lib/storage';

export interface AuthStore {
  user: UserProfile | null;
  isAuthenticated: boolean;
  setUser(user: UserProfile | null): void;
  logout(): void;
}

export const useAuthStore = create<AuthStore>((set) => ({
  user: null,
  isAuthenticated: false,
  setUser: (user) => set({ user, isAuthenticated: user !== null }),
  logout: () => {
    local.remove(ACCESS_TOKEN_KEY);
    set({ user: null, isAuthenticated: false });
  },
}));
