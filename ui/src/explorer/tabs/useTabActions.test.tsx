import { renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { makeRequest } from '../../../test/records';
import { explorerState } from '../state/explorerState';
import { useTabActions, type TabActions } from './useTabActions';

const state = () => explorerState.getState();
const router = ({ children }: { children: ReactNode }) => <MemoryRouter>{children}</MemoryRouter>;

beforeEach(() => {
  state().reset();
  state().openTab(makeRequest({ id: 'a', name: 'A' }));
  state().openTab(makeRequest({ id: 'b', name: 'B' }));
  state().openTab(makeRequest({ id: 'a', name: 'A' }));
});
afterEach(() => {
  document.body.innerHTML = '';
});

/** A field that, like the editor's, hands its text to the draft only when it is left. */
function focusedNameField(text: string) {
  const field = document.createElement('input');
  field.value = text;
  field.addEventListener('blur', () => state().patchDraftRequest({ name: field.value }));
  document.body.append(field);
  field.focus();
}

/** Leaves whatever still has the focus: a field never committed would commit only now. */
const leaveField = () => (document.activeElement as HTMLElement | null)?.blur();

const draftOf = (id: string) => state().openTabs.find((tab) => tab.requestId === id)?.draft;

it.each<[string, (actions: TabActions) => Promise<void>]>([
  ['switching to another tab', (actions) => actions.activate('b')],
  ['Close Others on another tab', (actions) => actions.closeOthers('b')],
])('the text being typed lands in its own tab before %s', async (_, act) => {
  const { result } = renderHook(useTabActions, { wrapper: router });
  focusedNameField('A renamed');
  await act(result.current);
  leaveField();
  expect(state().activeTabId).toBe('b');
  expect(draftOf('b')?.name).toBe('B');
  expect(state().draftRequest?.name).toBe('B');
});

it.each<[string, (actions: TabActions) => Promise<void>]>([
  ['closing the active tab (Ctrl/Cmd+W, F4)', (actions) => actions.closeActive()],
  ['closing it with its close button', (actions) => actions.close('a')],
  ['Close All', (actions) => actions.closeAll()],
])('the text being typed is committed to its tab before %s', async (_, act) => {
  const { result } = renderHook(useTabActions, { wrapper: router });
  const committed: (string | undefined)[] = [];
  const stop = explorerState.subscribe((now) =>
    committed.push(`${now.draftRequest?.id}:${now.draftRequest?.name}`),
  );
  focusedNameField('A renamed');
  await act(result.current);
  leaveField();
  stop();
  // The edit reached tab A while it was still open and active, so its autosave carries it.
  expect(committed[0]).toBe('a:A renamed');
  expect(draftOf('b')?.name).not.toBe('A renamed');
});

it('a close pressed right after a tab click closes the clicked tab', async () => {
  const { result } = renderHook(useTabActions, { wrapper: router });
  // The clicked tab takes the focus, so the switch waits for a field commit before it lands.
  focusedNameField('A');
  const switching = result.current.activate('b');
  await result.current.closeActive();
  await switching;
  expect(state().openTabs.map((tab) => tab.requestId)).toEqual(['a']);
  expect(state().activeTabId).toBe('a');
});
