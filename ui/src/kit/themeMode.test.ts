import { beforeEach, describe, expect, it, vi } from 'vitest';

describe('theme mode', () => {
  beforeEach(() => {
    localStorage.clear();
    vi.resetModules();
  });

  function preferDark(dark: boolean) {
    vi.stubGlobal('matchMedia', (query: string) => ({
      matches: dark && query === '(prefers-color-scheme: dark)',
    }));
  }

  it.each([
    [null, true, 'dark'],
    [null, false, 'light'],
    ['blue', true, 'dark'],
    ['light', true, 'light'],
    ['dark', false, 'dark'],
  ])('stored %j with dark system preference %s starts %s', async (stored, dark, mode) => {
    if (stored) localStorage.setItem('theme-mode', stored);
    preferDark(dark);
    const { initialThemeMode } = await import('./themeMode');
    expect(initialThemeMode()).toBe(mode);
  });

  it('stores nothing until toggled, then the new mode', async () => {
    preferDark(true);
    const { useThemeStore } = await import('./themeMode');
    expect(useThemeStore.getState().mode).toBe('dark');
    expect(localStorage.getItem('theme-mode')).toBeNull();
    useThemeStore.getState().toggleMode();
    expect(localStorage.getItem('theme-mode')).toBe('light');
  });
});
