import { EditorSelection, EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { toggleLineComments } from './lineComments';

/** Runs the toggle on `text`, where [ and ] mark the selection (| marks a caret). */
function toggle(marked: string): string {
  const caret = marked.indexOf('|');
  const from = caret >= 0 ? caret : marked.indexOf('[');
  const to = caret >= 0 ? caret : marked.indexOf(']') - 1;
  let state = EditorState.create({
    doc: marked.replace(/[[\]|]/g, ''),
    selection: EditorSelection.range(from, to),
  });
  toggleLineComments({ state, dispatch: (transaction) => (state = transaction.state) });
  return state.doc.toString();
}

describe('line comment toggle', () => {
  it.each([
    ['a caret line gets the marker after its indentation', '{\n  "a":| 1\n}', '{\n  // "a": 1\n}'],
    ['a commented line loses marker and blank', '  // "a": 1|', '  "a": 1'],
    ['a marker without a blank', '//"a"|', '"a"'],
    ['only one blank goes', '//  x|', ' x'],
    ['every touched line, each on its own', '[a\n  // b\nc]', '// a\n  b\n// c'],
    ['a selection ending at a line start leaves that line', '[a\n]b', '// a\nb'],
    ['an empty line gets the marker', '|', '// '],
    ['tabs count as indentation', '\t|x', '\t// x'],
  ])('%s', (_name, text, expected) => expect(toggle(text)).toBe(expected));

  it('does nothing in a read-only editor', () => {
    const state = EditorState.create({ doc: 'x', extensions: EditorState.readOnly.of(true) });
    expect(toggleLineComments({ state, dispatch: () => expect.unreachable() })).toBe(false);
  });
});
