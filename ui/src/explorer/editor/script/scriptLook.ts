import { EditorView } from '@codemirror/view';
import { tagHighlighter, tags } from '@lezer/highlight';
import type { Theme } from '@mui/material/styles';

/**
 * Token kinds by class name. The editor and the examples beside it both mark their tokens with
 * these classes, so one colour table in CSS serves both.
 */
export const scriptTokens = tagHighlighter([
  { tag: tags.keyword, class: 'script-keyword' },
  { tag: [tags.string, tags.special(tags.string), tags.regexp], class: 'script-string' },
  { tag: tags.number, class: 'script-number' },
  { tag: [tags.bool, tags.null], class: 'script-literal' },
  { tag: [tags.lineComment, tags.blockComment], class: 'script-comment' },
  {
    tag: [
      tags.function(tags.variableName),
      tags.function(tags.propertyName),
      tags.function(tags.definition(tags.variableName)),
    ],
    class: 'script-function',
  },
  { tag: tags.operator, class: 'script-operator' },
  // The member dot reads as punctuation, not as an operator.
  { tag: [tags.punctuation, tags.derefOperator], class: 'script-punctuation' },
  { tag: tags.propertyName, class: 'script-property' },
]);

const dark = {
  keyword: '#569cd6',
  string: '#ce9178',
  number: '#b5cea8',
  literal: '#569cd6',
  comment: '#6a9955',
  function: '#dcdcaa',
  operator: '#d4d4d4',
  punctuation: '#808080',
  property: '#9cdcfe',
};
const light: typeof dark = {
  keyword: '#d73a49',
  string: '#032f62',
  number: '#005cc5',
  literal: '#005cc5',
  comment: '#6a737d',
  function: '#6f42c1',
  operator: '#24292e',
  punctuation: '#586069',
  property: '#005cc5',
};

/** CSS for an element holding highlighted script code: the colour of each token class. */
export function scriptTokenColours(theme: Theme) {
  const colours = theme.palette.mode === 'dark' ? dark : light;
  return {
    '& .script-keyword': { color: colours.keyword },
    '& .script-string': { color: colours.string },
    '& .script-number': { color: colours.number },
    '& .script-literal': { color: colours.literal },
    '& .script-comment': { color: colours.comment, fontStyle: 'italic' },
    '& .script-function': { color: colours.function },
    '& .script-operator': { color: colours.operator },
    '& .script-punctuation': { color: colours.punctuation },
    '& .script-property': { color: colours.property },
  };
}

/** The script editor's text, caret and selection, frame-less: the box around it draws the frame. */
export function scriptEditorLook(theme: Theme) {
  const { palette } = theme;
  return EditorView.theme(
    {
      '&': { height: '100%', color: palette.text.primary, backgroundColor: 'transparent' },
      '&.cm-focused': { outline: 'none' },
      '.cm-scroller': { fontFamily: 'monospace', fontSize: '0.8125rem', lineHeight: 1.6 },
      '.cm-content': { caretColor: palette.text.primary, padding: '8px 0' },
      '.cm-line': { padding: '0 12px' },
      '.cm-cursor, .cm-dropCursor': { borderLeftColor: palette.text.primary },
      '.cm-placeholder': { color: palette.text.disabled },
    },
    { dark: palette.mode === 'dark' },
  );
}
