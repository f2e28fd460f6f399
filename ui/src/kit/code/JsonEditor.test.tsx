import { undo } from '@codemirror/commands';
import { diagnosticCount, forceLinting } from '@codemirror/lint';
import { EditorView } from '@codemirror/view';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { createRef, useState } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { JsonEditor, REPORT_AT_ONCE_CHARS, type JsonEditorHandle } from './JsonEditor';

beforeAll(async () => {
  await initTestLocalization();
});
afterEach(cleanup);

/** The CodeMirror view behind the editor with this accessible name. */
function viewOf(label: string): EditorView {
  return EditorView.findFromDOM(screen.getByRole('textbox', { name: label }))!;
}

/** A user edit: the same kind of transaction typing makes, caret after the typed text. */
function type(view: EditorView, text: string, at = view.state.doc.length) {
  act(() =>
    view.dispatch({
      changes: { from: at, insert: text },
      selection: { anchor: at + text.length },
      userEvent: 'input.type',
    }),
  );
}

function Owner({ initial, onChange }: { initial: string; onChange(text: string): void }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <JsonEditor
        label="Body"
        value={value}
        onChange={(text) => {
          setValue(text);
          onChange(text);
        }}
      />
      <button onClick={() => setValue('{"other": 1}')}>load other</button>
      <button onClick={() => setValue('{"a": 1}')}>load first</button>
    </>
  );
}

describe('JsonEditor', () => {
  it('reports every change and takes a text from outside only when it differs from the last one reported', async () => {
    const onChange = vi.fn();
    render(<Owner initial={'{"a": 1}'} onChange={onChange} />);
    const view = viewOf('Body');

    type(view, ' ');
    expect(onChange).toHaveBeenLastCalledWith('{"a": 1} ');
    // The owner's echo of the reported text changes nothing: the caret and the undo history stay.
    type(view, 'x', 3);
    expect(onChange).toHaveBeenLastCalledWith('{"ax": 1} ');
    expect(view.state.selection.main.head).toBe(4);
    act(() => undo(view));
    expect(view.state.doc.toString()).toBe('{"a": 1} ');

    // A different text from outside replaces the content and is not reported back.
    const calls = onChange.mock.calls.length;
    act(() => screen.getByRole('button', { name: 'load other' }).click());
    expect(view.state.doc.toString()).toBe('{"other": 1}');
    // Going back to an older text is a change as well.
    act(() => screen.getByRole('button', { name: 'load first' }).click());
    expect(view.state.doc.toString()).toBe('{"a": 1}');
    expect(onChange).toHaveBeenCalledTimes(calls);
  });

  it('marks invalid JSON where it goes wrong, but never lints in read-only mode', async () => {
    const invalid = '{\n  // note\n  "a": {{id}} "b"\n}';
    render(
      <>
        <JsonEditor label="Editable" value={invalid} />
        <JsonEditor label="Response" value={invalid} readOnly />
      </>,
    );
    const editable = viewOf('Editable');
    const readOnly = viewOf('Response');
    act(() => {
      forceLinting(editable);
      forceLinting(readOnly);
    });
    await waitFor(() => expect(diagnosticCount(editable.state)).toBe(1));
    expect(diagnosticCount(readOnly.state)).toBe(0);
    expect(readOnly.state.readOnly).toBe(true);
  });

  it('beautifies as one undoable edit and reports the result', () => {
    const onChange = vi.fn();
    const handle = createRef<JsonEditorHandle>();
    render(<JsonEditor ref={handle} label="Body" value={'{"id":{{id}}}'} onChange={onChange} />);
    const view = viewOf('Body');

    expect(handle.current!.beautify()).toBe('fixed');
    expect(onChange).toHaveBeenLastCalledWith('{\n  "id": {{id}}\n}');
    expect(handle.current!.beautify()).toBe('valid');
    act(() => undo(view));
    expect(view.state.doc.toString()).toBe('{"id":{{id}}}');
    expect(onChange).toHaveBeenLastCalledWith('{"id":{{id}}}');
  });

  describe('a long text, reported once typing pauses', () => {
    const long = `{"a": "${'x'.repeat(REPORT_AT_ONCE_CHARS)}"}`;
    const typed = `${long} `;

    it.each<[string, (view: EditorView, unmount: () => void) => void]>([
      ['the editor loses the focus', (view) => fireEvent.blur(view.contentDOM)],
      ['the editor is removed', (_view, unmount) => unmount()],
      ['the page is hidden', () => window.dispatchEvent(new Event('pagehide'))],
    ])('hands over what was typed at once when %s', (_when, leave) => {
      const onChange = vi.fn();
      const { unmount } = render(<JsonEditor label="Body" value={long} onChange={onChange} />);
      const view = viewOf('Body');
      type(view, ' ');
      expect(onChange).not.toHaveBeenCalled();
      act(() => leave(view, unmount));
      expect(onChange).toHaveBeenCalledTimes(1);
      expect(onChange).toHaveBeenLastCalledWith(typed);
    });

    it('hands over the text once typing pauses, once, and not again on leaving', async () => {
      const onChange = vi.fn();
      render(<Owner initial={long} onChange={onChange} />);
      const view = viewOf('Body');
      type(view, ' ');
      await waitFor(() => expect(onChange).toHaveBeenCalledWith(typed));
      act(() => {
        fireEvent.blur(view.contentDOM);
      });
      expect(onChange).toHaveBeenCalledTimes(1);
      // The owner's echo is the text reported: the editor keeps what it holds.
      expect(view.state.doc.toString()).toBe(typed);
    });

    it('drops what is waiting when a different text comes from outside', () => {
      const onChange = vi.fn();
      render(<Owner initial={long} onChange={onChange} />);
      const view = viewOf('Body');
      type(view, ' ');
      act(() => screen.getByRole('button', { name: 'load other' }).click());
      act(() => {
        fireEvent.blur(view.contentDOM);
      });
      expect(onChange).not.toHaveBeenCalled();
      expect(view.state.doc.toString()).toBe('{"other": 1}');
    });
  });
});
