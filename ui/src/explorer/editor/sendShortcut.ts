/** Ctrl+Enter, or Cmd+Enter; by the key's place, so that it works in every keyboard layout. */
export const isSendShortcut = (event: KeyboardEvent): boolean =>
  (event.ctrlKey || event.metaKey) &&
  !event.altKey &&
  !event.shiftKey &&
  (event.code === 'Enter' || event.code === 'NumpadEnter' || event.key === 'Enter');

/**
 * Installs the window's send shortcut ahead of every other handler, so that an editor's own
 * Ctrl+Enter (a new line in the JSON editor) does not also run. It sends once per key press,
 * never for the key's auto-repeat, and only while `canSend` says so (a draft on show and no send
 * running); otherwise the key goes on as usual. Returns the function that removes it.
 */
export function installSendShortcut(canSend: () => boolean, send: () => void): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    if (!isSendShortcut(event) || !canSend()) return;
    event.preventDefault();
    event.stopPropagation();
    if (!event.repeat) send();
  };
  window.addEventListener('keydown', onKeyDown, { capture: true });
  return () => window.removeEventListener('keydown', onKeyDown, { capture: true });
}
