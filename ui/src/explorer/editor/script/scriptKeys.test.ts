import { EditorSelection, EditorState, type StateCommand } from '@codemirror/state';
import { afterEach, describe, expect, it } from 'vitest';
import { focusableAfter, insertIndent, newlineKeepingIndent, removeIndent } from './scriptKeys';

/** A state from text where "|" marks the caret, or "[" and "]" a selection (one each, at most). */
function stateOf(marked: string): EditorState {
  const ranges = [];
  let doc = '';
  let anchor = -1;
  for (const char of marked) {
    if (char === '|') ranges.push(EditorSelection.cursor(doc.length));
    else if (char === '[') anchor = doc.length;
    else if (char === ']') ranges.push(EditorSelection.range(anchor, doc.length));
    else doc += char;
  }
  return EditorState.create({ doc, selection: EditorSelection.create(ranges) });
}

/** The text after the command with "|" at each caret. */
function run(command: StateCommand, marked: string): string {
  let state = stateOf(marked);
  command({ state, dispatch: (transaction) => (state = transaction.state) });
  const doc = state.doc.toString();
  const carets = state.selection.ranges.map((range) => range.head).sort((a, b) => b - a);
  return carets.reduce((text, at) => text.slice(0, at) + '|' + text.slice(at), doc);
}

describe('script editor keys', () => {
  it.each([
    ['Tab inserts two spaces at the caret', insertIndent, 'ab|c', 'ab  |c'],
    ['Tab replaces a selection by two spaces', insertIndent, 'a[bc]d', 'a  |d'],
    ['Shift+Tab removes two of four leading spaces', removeIndent, '    x|', '  x|'],
    ['Shift+Tab removes a single leading space', removeIndent, ' x|', 'x|'],
    ['Shift+Tab leaves an unindented line alone', removeIndent, 'x|', 'x|'],
    ['Shift+Tab takes two spaces, never a tab', removeIndent, '\tx|', '\tx|'],
    ['Shift+Tab outdents every line a selection touches', removeIndent, '  [a\n b\nc]', 'a\nb\nc|'],
    ['Enter keeps the indentation of the line', newlineKeepingIndent, '  if (x) {|', '  if (x) {\n  |'],
    ['Enter on an unindented line starts at the margin', newlineKeepingIndent, 'x|', 'x\n|'],
    [
      'Enter inside the indentation keeps only what is before the caret',
      newlineKeepingIndent,
      ' |   a',
      ' \n |   a',
    ],
    ['Enter replaces a selection', newlineKeepingIndent, '    a[bc]d', '    a\n    |d'],
  ])('%s', (_name, command, before, after) => {
    expect(run(command, before)).toBe(after);
  });
});

describe('focusableAfter', () => {
  afterEach(() => document.body.replaceChildren());

  it('finds the first control after the element, skipping those inside it and those out of the tab order', () => {
    document.body.innerHTML = `
      <button>before</button>
      <div id="editor"><div contenteditable="true">code</div><button>inside</button></div>
      <button disabled>disabled</button>
      <span tabindex="-1">script-only</span>
      <div hidden><button>hidden</button></div>
      <button>next</button>`;
    expect(focusableAfter(document.getElementById('editor')!)?.textContent).toBe('next');
  });

  it('finds nothing when the element is last', () => {
    document.body.innerHTML = '<button>before</button><div id="editor"></div>';
    expect(focusableAfter(document.getElementById('editor')!)).toBeNull();
  });
});
