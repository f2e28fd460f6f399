import { HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import type { Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { tags } from '@lezer/highlight';
import { alpha, type Theme } from '@mui/material/styles';
import { placeholderTag } from './jsonTextLanguage';

/** The JSON colours, also used by views that draw JSON without the editor. */
export function jsonColours({ palette }: Theme) {
  const dark = palette.mode === 'dark';
  return {
    key: palette.primary.main,
    string: dark ? '#ce9178' : '#a31515',
    number: dark ? '#b5cea8' : '#098658',
    bool: palette.secondary.main,
    /** null, delimiters, comments and line numbers */
    quiet: palette.text.disabled,
  };
}

/** The editor's frame-less look and JSON colours, drawn from the app theme's palette and mode. */
export function jsonEditorLook(theme: Theme): Extension {
  const { palette } = theme;
  const dark = palette.mode === 'dark';
  const colour = jsonColours(theme);
  const quiet = colour.quiet;
  const view = EditorView.theme(
    {
      '&': { height: '100%', color: palette.text.primary, backgroundColor: 'transparent' },
      '&.cm-focused': { outline: 'none' },
      '.cm-scroller': { fontFamily: 'monospace', fontSize: '0.8125rem', lineHeight: 1.5 },
      '.cm-content': { caretColor: palette.text.primary },
      '.cm-cursor, .cm-dropCursor': { borderLeftColor: palette.text.primary },
      '.cm-gutters': {
        backgroundColor: 'transparent',
        color: quiet,
        border: 'none',
        borderInlineEnd: `1px solid ${palette.divider}`,
      },
      '.cm-activeLineGutter': { backgroundColor: palette.action.hover },
      '&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground, .cm-selectionBackground': {
        backgroundColor: alpha(palette.primary.main, 0.3),
      },
      '.cm-foldPlaceholder': { backgroundColor: palette.action.hover, border: 'none', color: quiet },
    },
    { dark },
  );
  const colours = HighlightStyle.define([
    { tag: tags.propertyName, color: colour.key },
    { tag: tags.string, color: colour.string },
    { tag: tags.number, color: colour.number },
    { tag: tags.bool, color: colour.bool },
    { tag: [tags.null, tags.separator, tags.brace, tags.squareBracket], color: quiet },
    { tag: [tags.lineComment, tags.blockComment], color: quiet, fontStyle: 'italic' },
    // The colour variables have in the app's other fields.
    { tag: placeholderTag, color: '#ff9800' },
  ]);
  return [view, syntaxHighlighting(colours)];
}
