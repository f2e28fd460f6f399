import { commitFocusedField } from './commitFocus';

/** Ctrl+S, or Cmd+S; by the key's place, so that it works in every keyboard layout. */
export const isSaveShortcut = (event: KeyboardEvent): boolean =>
  (event.ctrlKey || event.metaKey) &&
  !event.altKey &&
  !event.shiftKey &&
  (event.code === 'KeyS' || event.key.toLowerCase() === 's');

/**
 * Installs the window's save shortcut, ahead of every other handler and instead of the
 * browser's "Save page". The focused field is committed first, as by leaving it (a variable
 * field, an inline rename), and focus returns to it when it is still there; then `save` runs.
 * Returns the function that removes it.
 */
export function installSaveShortcut(save: () => Promise<void>): () => void {
  async function commitFocusedThenSave(): Promise<void> {
    const focused = await commitFocusedField();
    if (focused?.isConnected) focused.focus();
    await save();
  }
  const onKeyDown = (event: KeyboardEvent) => {
    if (!isSaveShortcut(event)) return;
    event.preventDefault();
    event.stopPropagation();
    if (!event.repeat) void commitFocusedThenSave();
  };
  window.addEventListener('keydown', onKeyDown, { capture: true });
  return () => window.removeEventListener('keydown', onKeyDown, { capture: true });
}
