import { type ChangeSpec, type StateCommand } from '@codemirror/state';

/** One line's toggle: "//" (and one blank after it) after the indentation goes; otherwise "// " comes. */
export function lineCommentChange(line: { from: number; text: string }): ChangeSpec {
  const indent = /^[ \t]*/.exec(line.text)![0].length;
  const at = line.from + indent;
  if (!line.text.startsWith('//', indent)) return { from: at, insert: '// ' };
  return { from: at, to: at + (line.text[indent + 2] === ' ' ? 3 : 2) };
}

/**
 * Toggles line comments on every line a selection touches, each line on its own. A selection
 * that ends at the very start of a line does not touch that line.
 */
export const toggleLineComments: StateCommand = ({ state, dispatch }) => {
  if (state.readOnly) return false;
  const changes: ChangeSpec[] = [];
  let lastLine = 0;
  for (const range of state.selection.ranges) {
    const first = state.doc.lineAt(range.from).number;
    let last = state.doc.lineAt(range.to).number;
    if (last > first && state.doc.line(last).from === range.to) last -= 1;
    for (let number = Math.max(first, lastLine + 1); number <= last; number += 1)
      changes.push(lineCommentChange(state.doc.line(number)));
    lastLine = Math.max(lastLine, last);
  }
  dispatch(state.update({ changes, scrollIntoView: true, userEvent: 'input.comment' }));
  return true;
};
