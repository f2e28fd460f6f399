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
  /**
   * Called with the full text after every change the user makes. A long text is reported once
   * typing pauses instead, and at once when the editor loses the focus, is removed, or the page is
   * hidden, so nothing typed is ever lost.
   */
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
 * Up to this length every change is reported as it is made. Building a longer text on every
 * keystroke costs more than the keystroke (tens of milliseconds at a few megabytes).
 */
export const REPORT_AT_ONCE_CHARS = 100_000;
/** How long typing in a longer text pauses before the text is reported. */
export const REPORT_PAUSE_MS = 400;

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
  const pending = useRef<ChangeReporter | null>(null);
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
    const reporter = new ChangeReporter(view.current!, (text) => {
      lastText.current = text;
      latest.current.onChange?.(text);
    });
    const problemText = () => latest.current.problem;
    view.current!.dispatch({
      effects: compartments.current.mode.reconfigure(
        readOnly ? EditorState.readOnly.of(true) : editing(reporter, problemText),
      ),
    });
    pending.current = reporter;
    return () => {
      // Removed or switched to read-only: what was typed still reaches the owner.
      reporter.stop();
      pending.current = null;
    };
  }, [readOnly]);

  useLayoutEffect(() => {
    if (value === lastText.current) return;
    // A text from outside wins over edits not reported yet, as it would over reported ones.
    pending.current?.drop();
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
        pending.current?.flush();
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

/**
 * Hands the user's changes to the owner: a short text after every change, a long one once typing
 * pauses, and whatever is waiting as soon as the editor loses the focus (every action that reads
 * the draft takes the focus first) or the page is hidden.
 */
class ChangeReporter {
  private timer: ReturnType<typeof setTimeout> | undefined;
  private waiting = false;

  constructor(
    private readonly editor: EditorView,
    private readonly report: (text: string) => void,
  ) {
    window.addEventListener('pagehide', this.flush);
    document.addEventListener('visibilitychange', this.flush);
  }

  changed = () => {
    if (this.editor.state.doc.length <= REPORT_AT_ONCE_CHARS) {
      this.drop();
      this.report(this.editor.state.doc.toString());
      return;
    }
    this.waiting = true;
    clearTimeout(this.timer);
    this.timer = setTimeout(this.flush, REPORT_PAUSE_MS);
  };

  flush = () => {
    if (!this.waiting) return;
    this.drop();
    this.report(this.editor.state.doc.toString());
  };

  drop() {
    this.waiting = false;
    clearTimeout(this.timer);
  }

  stop() {
    this.flush();
    window.removeEventListener('pagehide', this.flush);
    document.removeEventListener('visibilitychange', this.flush);
  }
}

function editing(reporter: ChangeReporter, problemText: () => string): Extension {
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
        reporter.changed();
    }),
    EditorView.domEventHandlers({ blur: () => reporter.flush() }),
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
