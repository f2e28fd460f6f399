import { EditorSelection, type StateCommand } from '@codemirror/state';
import type { Command } from '@codemirror/view';

const INDENT = '  ';

/** Tab: two spaces in place of each selection. */
export const insertIndent: StateCommand = ({ state, dispatch }) => {
  dispatch(state.update(state.replaceSelection(INDENT), { scrollIntoView: true, userEvent: 'input.indent' }));
  return true;
};

/** Shift+Tab: up to two leading spaces off every line a selection touches. */
export const removeIndent: StateCommand = ({ state, dispatch }) => {
  const changes = [];
  let lastLine = -1;
  for (const range of state.selection.ranges) {
    for (
      let number = state.doc.lineAt(range.from).number;
      number <= state.doc.lineAt(range.to).number;
      number++
    ) {
      if (number <= lastLine) continue;
      lastLine = number;
      const line = state.doc.line(number);
      const spaces = /^ {0,2}/.exec(line.text)![0].length;
      if (spaces > 0) changes.push({ from: line.from, to: line.from + spaces });
    }
  }
  // Handled even when nothing moves, so the key never takes the focus out of the editor.
  if (changes.length > 0)
    dispatch(state.update({ changes, scrollIntoView: true, userEvent: 'delete.dedent' }));
  return true;
};

/** Enter: a new line starting with the indentation of the line it breaks. */
export const newlineKeepingIndent: StateCommand = ({ state, dispatch }) => {
  const change = state.changeByRange((range) => {
    const line = state.doc.lineAt(range.from);
    const indent = /^[ \t]*/.exec(line.text.slice(0, range.from - line.from))![0];
    const insert = '\n' + indent;
    return {
      changes: { from: range.from, to: range.to, insert },
      range: EditorSelection.cursor(range.from + insert.length),
    };
  });
  dispatch(state.update(change, { scrollIntoView: true, userEvent: 'input' }));
  return true;
};

/**
 * Escape: the focus goes to the next control after the editor, so a keyboard user who came in
 * with Tab (which the editor keeps for indenting) can always get out.
 */
export const leaveEditor: Command = (view) => {
  const next = focusableAfter(view.dom);
  if (next) next.focus();
  else view.contentDOM.blur();
  return true;
};

const FOCUSABLE = 'a[href], button, input, select, textarea, [contenteditable="true"], [tabindex]';

/** The first element after `element` (and outside it) in document order that takes the keyboard focus. */
export function focusableAfter(element: Element): HTMLElement | null {
  for (const candidate of element.ownerDocument.querySelectorAll<HTMLElement>(FOCUSABLE)) {
    if (element.contains(candidate)) continue;
    if (!(element.compareDocumentPosition(candidate) & Node.DOCUMENT_POSITION_FOLLOWING)) continue;
    if (candidate.tabIndex < 0 || candidate.matches(':disabled') || candidate.closest('[inert], [hidden]'))
      continue;
    return candidate;
  }
  return null;
}
