/**
 * Takes the focus away from the focused element, so that a field which keeps its edit until it
 * is left hands it over now, before an action reads the state it feeds. Returns that element,
 * or null when nothing but the page had the focus.
 */
export function releaseFocus(): HTMLElement | null {
  if (typeof document === 'undefined') return null;
  const focused = document.activeElement;
  if (!(focused instanceof HTMLElement) || focused === document.body) return null;
  focused.blur();
  return focused;
}
