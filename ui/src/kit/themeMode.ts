import { create } from 'zustand';
import { THEME_MODE_KEY, local } from '../lib/storage';

export type ThemeMode = 'light' | 'dark';

/** The stored choice when valid, otherwise the system preference (not stored until toggled). */
export function initialThemeMode(): ThemeMode {
  const stored = local.read(THEME_MODE_KEY);
  if (stored === 'light' || stored === 'dark') return stored;
  return window.matchMedia?.('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
}

export interface ThemeStore {
  mode: ThemeMode;
  toggleMode(): void;
}

export const useThemeStore = create<ThemeStore>((set, get) => ({
  mode: initialThemeMode(),
  toggleMode: () => {
    const mode: ThemeMode = get().mode === 'dark' ? 'light' : 'dark';
    set({ mode });
    local.write(THEME_MODE_KEY, mode); // when not stored, the new mode still holds for this page
  },
}));
