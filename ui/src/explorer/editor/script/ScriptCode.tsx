import { javascriptLanguage } from '@codemirror/lang-javascript';
import { syntaxHighlighting } from '@codemirror/language';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { Compartment, EditorState, type Extension } from '@codemirror/state';
import { drawSelection, EditorView, keymap, placeholder } from '@codemirror/view';
import Box from '@mui/material/Box';
import { useTheme } from '@mui/material/styles';
import { useLayoutEffect, useRef } from 'react';
import { SCRIPT_PLACEHOLDER } from '../../../execution/script/catalogue';
import { insertIndent, leaveEditor, newlineKeepingIndent, removeIndent } from './scriptKeys';
import { scriptEditorLook, scriptTokenColours, scriptTokens } from './scriptLook';

export interface ScriptCodeProps {
  value: string;
  onCommit(script: string): void;
  label: string;
}

/**
 * The script text as a local copy: it goes to the owner when the editor loses the focus, and a
 * new `value` from the owner (another request shown) replaces it. A copy still unsaved at that
 * moment, or when the editor goes away, is first handed to the `onCommit` it was typed under, so
 * it lands in the request it was typed for.
 */
export function ScriptCode({ value, onCommit, label }: ScriptCodeProps) {
  const theme = useTheme();
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  const look = useRef(new Compartment());
  // The owner's text as far as this editor knows: the last one received or committed.
  const known = useRef(value);
  const commitTo = useRef(onCommit);
  const commit = useRef(() => {
    const text = view.current!.state.doc.toString();
    if (text === known.current) return;
    known.current = text;
    commitTo.current(text);
  });

  useLayoutEffect(() => {
    const commitNow = commit.current;
    const created = new EditorView({
      parent: host.current!,
      state: stateOf(known.current, look.current, [], commitNow),
    });
    view.current = created;
    return () => {
      commitNow();
      created.destroy();
      view.current = null;
    };
  }, []);

  useLayoutEffect(() => {
    view.current!.dispatch({
      effects: look.current.reconfigure([
        scriptEditorLook(theme),
        EditorView.contentAttributes.of({ 'aria-label': label, 'aria-multiline': 'true' }),
      ]),
    });
  }, [theme, label]);

  // Runs before `commitTo` follows the new props, so an unsaved copy still reaches the old request.
  useLayoutEffect(() => {
    if (value === known.current) return;
    commit.current();
    known.current = value;
    // A fresh state: the undo history of one request's script must not replay into another's.
    const editor = view.current!;
    editor.setState(stateOf(value, look.current, look.current.get(editor.state) ?? [], commit.current));
  }, [value]);

  useLayoutEffect(() => {
    commitTo.current = onCommit;
  });

  return (
    <Box
      ref={host}
      dir="ltr"
      sx={{
        height: '100%',
        minHeight: 0,
        border: 1,
        borderColor: 'divider',
        borderRadius: 1,
        overflow: 'hidden',
        '&:focus-within': { borderColor: 'primary.main' },
        ...scriptTokenColours(theme),
      }}
    />
  );
}

function stateOf(doc: string, look: Compartment, lookNow: Extension, commit: () => void): EditorState {
  return EditorState.create({
    doc,
    extensions: [
      history(),
      drawSelection(),
      javascriptLanguage,
      syntaxHighlighting(scriptTokens),
      placeholder(SCRIPT_PLACEHOLDER),
      keymap.of([
        { key: 'Tab', run: insertIndent, shift: removeIndent },
        { key: 'Enter', run: newlineKeepingIndent },
        { key: 'Escape', run: leaveEditor },
        ...defaultKeymap,
        ...historyKeymap,
      ]),
      EditorView.domEventHandlers({ blur: () => commit() }),
      look.of(lookNow),
    ],
  });
}
