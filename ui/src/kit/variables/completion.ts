import { unfinishedToken } from '../../lib/placeholders';
import type { VariableRow } from './VariableContext';

export interface Completion {
  /** Where the unfinished "{{" starts and where the caret stands. */
  start: number;
  caret: number;
  /** The variables whose key starts with the typed name, ignoring letter case, in the order given. */
  matches: VariableRow[];
}

/** The completion for the caret's position, or null when the caret does not follow an unfinished token. */
export function completionAt(
  text: string,
  caret: number,
  variables: readonly VariableRow[],
): Completion | null {
  const token = unfinishedToken(text.slice(0, caret));
  if (!token) return null;
  const typed = token.typed.toLowerCase();
  const matches = variables.filter((row) => row.key.toLowerCase().startsWith(typed));
  return { start: token.start, caret, matches };
}

/** The text with the unfinished token replaced by the whole `{{key}}`, and the caret just after it. */
export function applyCompletion(
  text: string,
  { start, caret }: Completion,
  key: string,
): { text: string; caret: number } {
  const token = `{{${key}}}`;
  return { text: text.slice(0, start) + token + text.slice(caret), caret: start + token.length };
}
