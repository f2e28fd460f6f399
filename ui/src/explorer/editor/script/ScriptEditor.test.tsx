import { EditorView, runScopeHandlers } from '@codemirror/view';
import { createTheme, ThemeProvider } from '@mui/material';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initTestLocalization } from '../../../../test/localization';
import { ScriptEditor } from './ScriptEditor';

beforeAll(async () => {
  await initTestLocalization();
});
afterEach(cleanup);

function editorView(): EditorView {
  return EditorView.findFromDOM(screen.getByRole('textbox', { name: 'Post-request script' }))!;
}

function typeAtEnd(view: EditorView, text: string) {
  const at = view.state.doc.length;
  act(() => view.dispatch({ changes: { from: at, insert: text }, userEvent: 'input.type' }));
}

/** Two requests' scripts, each committed under its own request, as the request editor does. */
function Requests({ saved }: { saved: Record<string, string[]> }) {
  const [scripts, setScripts] = useState<Record<string, string>>({ a: 'a();', b: 'b();' });
  const [active, setActive] = useState('a');
  const [shown, setShown] = useState(true);
  return (
    <ThemeProvider theme={createTheme()}>
      {shown && (
        <ScriptEditor
          value={scripts[active]!}
          onCommit={(script) => {
            (saved[active] ??= []).push(script);
            setScripts((all) => ({ ...all, [active]: script }));
          }}
        />
      )}
      <button onClick={() => setActive(active === 'a' ? 'b' : 'a')}>switch</button>
      <button onClick={() => setShown(false)}>hide</button>
    </ThemeProvider>
  );
}

describe('ScriptEditor', () => {
  it('commits its copy on blur, only when it changed, and shows the next request’s script', () => {
    const saved: Record<string, string[]> = {};
    render(<Requests saved={saved} />);
    const view = editorView();
    expect(view.state.doc.toString()).toBe('a();');

    fireEvent.blur(view.contentDOM);
    expect(saved).toEqual({});

    typeAtEnd(view, ' x();');
    expect(saved).toEqual({});
    fireEvent.blur(view.contentDOM);
    expect(saved).toEqual({ a: ['a(); x();'] });

    act(() => screen.getByRole('button', { name: 'switch' }).click());
    expect(editorView().state.doc.toString()).toBe('b();');
    act(() => screen.getByRole('button', { name: 'switch' }).click());
    expect(editorView().state.doc.toString()).toBe('a(); x();');
  });

  it('hands an uncommitted copy to the request it was typed for when another request or nothing is shown', () => {
    const saved: Record<string, string[]> = {};
    render(<Requests saved={saved} />);
    typeAtEnd(editorView(), ' typed();');
    act(() => screen.getByRole('button', { name: 'switch' }).click());
    expect(saved).toEqual({ a: ['a(); typed();'] });
    expect(editorView().state.doc.toString()).toBe('b();');
    // The old request's undo history does not come along.
    expect(
      runScopeHandlers(editorView(), new KeyboardEvent('keydown', { key: 'z', ctrlKey: true }), 'editor'),
    ).toBe(true);
    expect(editorView().state.doc.toString()).toBe('b();');

    typeAtEnd(editorView(), ' more();');
    act(() => screen.getByRole('button', { name: 'hide' }).click());
    expect(saved).toEqual({ a: ['a(); typed();'], b: ['b(); more();'] });
  });

  it('keeps Tab for indenting and lets Escape take the focus to the next control', () => {
    render(<Requests saved={{}} />);
    const view = editorView();
    act(() => view.dispatch({ selection: { anchor: 0 } }));
    expect(runScopeHandlers(view, new KeyboardEvent('keydown', { key: 'Tab' }), 'editor')).toBe(true);
    expect(view.state.doc.toString()).toBe('  a();');

    runScopeHandlers(view, new KeyboardEvent('keydown', { key: 'Escape' }), 'editor');
    // The first control after the editor is the first copy button of the reference panel.
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Copy response.status' }));
  });

  it.each([
    ['says "Copied!" with a check mark when the clipboard took the text', true],
    ['keeps "Copy" when the clipboard refused', false],
  ])('copy button %s', async (_name, accepted) => {
    const writeText = vi.fn(() => (accepted ? Promise.resolve() : Promise.reject(new Error('denied'))));
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    document.execCommand = () => false;
    render(<Requests saved={{}} />);
    const button = screen.getByRole('button', { name: 'Copy Save auth token' });
    await userEvent.click(button);
    expect(writeText).toHaveBeenCalledWith(
      'const data = response.json;\nif (data.token) {\n  env.set("authToken", data.token);\n}',
    );
    await userEvent.hover(button);
    if (accepted) {
      expect((await screen.findByRole('tooltip')).textContent).toBe('Copied!');
      expect(button.querySelector('[data-testid="CheckIcon"]')).not.toBeNull();
    } else {
      expect((await screen.findByRole('tooltip')).textContent).toBe('Copy');
      expect(button.querySelector('[data-testid="CheckIcon"]')).toBeNull();
    }
  });
});
