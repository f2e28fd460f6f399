import { defaultKeymap, history, historyKeymap, isolateHistory } from '@codemirror/commands';
import { bracketMatching, foldGutter, foldKeymap } from '@codemirror/language';
import { linter } from '@codemirror/lint';
import { Annotation, Compartment, EditorState, Text, Transaction, type Extension } from '@codemirror/state';
import { drawSelection, EditorView, keymap, lineNumbers } from '@codemirror/view';
import Box from '@mui/material/Box';
import { useTheme } from '@mui/material/styles';
import { useImperativeHandle, useLayoutEffect, useRef, type Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { beautifyJson, type BeautifyOutcome } from './beautify';
import { jsonEditorLook } from './jsonEditorLook';
import { jsonProblemAt } from './jsonCheck';
import { jsonText } from './jsonTextLanguage';
import { toggleLineComments } from './lineComments';

export interface JsonEditorHandle {
  /** Beautifies the current text as one edit of its own, so Undo brings the old text back. */
  beautify(): BeautifyOutcome;
}

export interface JsonEditorProps {
  value: string;
  /** Called with the full text after every change the user makes. */
  onChange?(text: string): void;
  readOnly?: boolean;
  /** Pixels or any CSS height ("100%" to fill the parent). */
  height?: number | string;
  /** The accessible name of the text area. */
  label: string;
  ref?: Ref<JsonEditorHandle>;
}

/** Marks a text set from outside, which is not reported back. */
const fromOutside = Annotation.define<true>();

/**
 * JSON text with comments and `{{name}}` placeholders. Read-only mode has no lint and no undo
 * history, so a large response body costs only its drawing.
 */
export function JsonEditor({ value, onChange, readOnly = false, height = 280, label, ref }: JsonEditorProps) {
  const theme = useTheme();
  const { t } = useTranslation();
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  const compartments = useRef({ look: new Compartment(), mode: new Compartment() });
  // The text the editor holds as far as the owner knows: the last one reported or set from outside.
  const lastText = useRef(value);
  const latest = useRef({ onChange, problem: '' });
  useLayoutEffect(() => {
    latest.current = { onChange, problem: t('common.invalidJson', 'Invalid JSON') };
  });

  // Layout effects: the first frame already has the text, its colours and its mode.
  useLayoutEffect(() => {
    const { look, mode } = compartments.current;
    const created = new EditorView({
      parent: host.current!,
      state: EditorState.create({
        doc: documentOf(lastText.current),
        extensions: [
          lineNumbers(),
          foldGutter(),
          drawSelection(),
          bracketMatching(),
          jsonText(),
          keymap.of([...defaultKeymap, ...foldKeymap]),
          look.of([]),
          mode.of([]),
        ],
      }),
    });
    view.current = created;
    return () => {
      created.destroy();
      view.current = null;
    };
  }, []);

  useLayoutEffect(() => {
    view.current!.dispatch({
      effects: compartments.current.look.reconfigure([
        jsonEditorLook(theme),
        EditorView.contentAttributes.of({ 'aria-label': label }),
      ]),
    });
  }, [theme, label]);

  useLayoutEffect(() => {
    const report = (text: string) => {
      lastText.current = text;
      latest.current.onChange?.(text);
    };
    const problemText = () => latest.current.problem;
    view.current!.dispatch({
      effects: compartments.current.mode.reconfigure(
        readOnly ? EditorState.readOnly.of(true) : editing(report, problemText),
      ),
    });
  }, [readOnly]);

  useLayoutEffect(() => {
    if (value === lastText.current) return;
    lastText.current = value;
    const editor = view.current!;
    editor.dispatch({
      changes: { from: 0, to: editor.state.doc.length, insert: documentOf(value) },
      annotations: [fromOutside.of(true), Transaction.addToHistory.of(false)],
    });
  }, [value]);

  useImperativeHandle(
    ref,
    () => ({
      beautify() {
        const editor = view.current!;
        const current = editor.state.doc.toString();
        const { text, outcome } = beautifyJson(current);
        if (outcome === 'fixed')
          editor.dispatch({
            changes: changeBetween(current, text),
            annotations: isolateHistory.of('full'),
            userEvent: 'input.beautify',
          });
        return outcome;
      },
    }),
    [],
  );

  return (
    <Box
      ref={host}
      dir="ltr"
      sx={{
        height,
        minHeight: 0,
        border: 1,
        borderColor: 'divider',
        borderRadius: 1,
        overflow: 'hidden',
        '&:focus-within': { borderColor: 'primary.main' },
      }}
    />
  );
}

function editing(report: (text: string) => void, problemText: () => string): Extension {
  return [
    history(),
    keymap.of([
      // Either modifier on every platform, so a Mac keyboard's Ctrl works as well as Cmd.
      { key: 'Ctrl-/', run: toggleLineComments },
      { key: 'Meta-/', run: toggleLineComments },
      ...historyKeymap,
    ]),
    linter((editor) => {
      const text = editor.state.doc.toString();
      const at = jsonProblemAt(text);
      if (at === null) return [];
      return [{ from: at, to: Math.min(at + 1, text.length), severity: 'error', message: problemText() }];
    }),
    EditorView.updateListener.of((update) => {
      if (
        update.docChanged &&
        !update.transactions.some((transaction) => transaction.annotation(fromOutside))
      )
        report(update.state.doc.toString());
    }),
  ];
}

/**
 * The editor's document for a text. Without "\r" in it, splitting on "\n" alone gives the same
 * lines as the editor's general line-break pattern in about half the time, which counts for a
 * response body of many megabytes.
 */
function documentOf(text: string): Text | string {
  return text.includes('\r') ? text : Text.of(text.split('\n'));
}

/** The one replacement that turns `before` into `after`, leaving their common start and end alone. */
function changeBetween(before: string, after: string) {
  let start = 0;
  while (start < before.length && start < after.length && before[start] === after[start]) start += 1;
  let end = 0;
  while (
    end < before.length - start &&
    end < after.length - start &&
    before[before.length - 1 - end] === after[after.length - 1 - end]
  )
    end += 1;
  return { from: start, to: before.length - end, insert: after.slice(start, after.length - end) };
}
