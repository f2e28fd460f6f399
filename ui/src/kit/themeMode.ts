import { create } from 'zustand';

export type ThemeMode = 'light' | 'dark';

export const THEME_MODE_KEY = 'theme-mode';

/** The stored choice when valid, otherwise the system preference (not stored until toggled). */
export function initialThemeMode(): ThemeMode {
  let stored: string | null = null;
  try {
    stored = localStorage.getItem(THEME_MODE_KEY);
  } catch {
    // storage unavailable: follow the system
  }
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
    try {
      localStorage.setItem(THEME_MODE_KEY, mode);
    } catch {
      // the new mode still holds for this page
    }
  },
}));
