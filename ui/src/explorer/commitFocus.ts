import { releaseFocus } from '../lib/releaseFocus';
import { writesSettled } from '../workspace/actions';

/** Lets the handlers that a field runs on losing focus start their writes first. */
const afterPendingCommits = () => new Promise((resolve) => setTimeout(resolve, 0));

/**
 * Commits the field being edited, as leaving it would (a variable field, an inline rename), and
 * waits until what it wrote has landed. Every action that saves, closes or switches tabs runs
 * this first, so the typed text lands in the request it was typed for and is never lost.
 * Returns the field that had the focus, or null.
 */
export async function commitFocusedField(): Promise<HTMLElement | null> {
  const focused = releaseFocus();
  if (!focused) return null;
  await afterPendingCommits();
  // The commit's own write must land before the action reads or saves the draft.
  await writesSettled();
  return focused;
}
