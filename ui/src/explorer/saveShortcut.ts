import { writesSettled } from '../workspace/actions';

/** Ctrl+S, or Cmd+S; by the key's place, so that it works in every keyboard layout. */
export const isSaveShortcut = (event: KeyboardEvent): boolean =>
  (event.ctrlKey || event.metaKey) &&
  !event.altKey &&
  !event.shiftKey &&
  (event.code === 'KeyS' || event.key.toLowerCase() === 's');

/** Lets the handlers that a field runs on losing focus start their writes first. */
const afterPendingCommits = () => new Promise((resolve) => setTimeout(resolve, 0));

/**
 * Installs the window's save shortcut, ahead of every other handler and instead of the
 * browser's "Save page". The focused field is committed first, as by leaving it (a variable
 * field, an inline rename), and focus returns to it when it is still there; then `save` runs.
 * Returns the function that removes it.
 */
export function installSaveShortcut(save: () => Promise<void>): () => void {
  async function commitFocusedThenSave(): Promise<void> {
    const focused = document.activeElement;
    if (focused instanceof HTMLElement && focused !== document.body) {
      focused.blur();
      await afterPendingCommits();
      // The commit's own write must land before the draft is saved, or the older draft wins.
      await writesSettled();
      if (focused.isConnected) focused.focus();
    }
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
