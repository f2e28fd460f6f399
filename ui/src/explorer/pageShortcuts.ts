import { useEffect } from 'react';
import { explorerState } from './state/explorerState';
import { useTabActions } from './tabs/useTabActions';

const withCtrl = (event: KeyboardEvent) =>
  (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey;

/** By the key's place as well as its letter, so that it works in every keyboard layout. */
const isLetter = (event: KeyboardEvent, letter: string) =>
  event.code === `Key${letter.toUpperCase()}` || event.key.toLowerCase() === letter;

/** Ctrl/Cmd+K. */
export const isPaletteShortcut = (event: KeyboardEvent): boolean => withCtrl(event) && isLetter(event, 'k');

/** Ctrl/Cmd+W, or F4 with or without modifiers. */
export const isCloseTabShortcut = (event: KeyboardEvent): boolean =>
  event.key === 'F4' || (withCtrl(event) && isLetter(event, 'w'));

export interface PageShortcutActions {
  togglePalette(): void;
  closeActiveTab(): void;
}

/**
 * Installs the page's palette and close-tab keys at window level, ahead of every other handler,
 * so they work inside text fields too; neither key reaches the page or the browser.
 * Returns the function that removes them.
 */
export function installPageShortcuts(actions: PageShortcutActions): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    const action = isPaletteShortcut(event)
      ? actions.togglePalette
      : isCloseTabShortcut(event)
        ? actions.closeActiveTab
        : null;
    if (!action) return;
    event.preventDefault();
    event.stopPropagation();
    if (!event.repeat) action();
  };
  window.addEventListener('keydown', onKeyDown, { capture: true });
  return () => window.removeEventListener('keydown', onKeyDown, { capture: true });
}

/** While the explorer page is shown: Ctrl/Cmd+K toggles the palette; Ctrl/Cmd+W and F4 close the active tab. */
export function usePageShortcuts(): void {
  const tabs = useTabActions();
  useEffect(
    () =>
      installPageShortcuts({
        togglePalette() {
          const { searchOpen, setSearchOpen } = explorerState.getState();
          setSearchOpen(!searchOpen);
        },
        closeActiveTab: () => void tabs.closeActive(),
      }),
    [tabs],
  );
}
