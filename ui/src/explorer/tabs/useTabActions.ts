import { useMemo } from 'react';
import { useNavigate } from 'react-router';
import { commitFocusedField } from '../commitFocus';
import { showTabRoute } from '../requestRoute';
import { explorerState } from '../state/explorerState';

export interface TabActions {
  /** Makes an open tab the active one and shows its route; the active tab stays as it is. */
  activate(id: string): Promise<void>;
  /** Closes a tab; when it was the active one, the route follows the tab that took its place. */
  close(id: string): Promise<void>;
  /** Closes the active tab, if there is one (Ctrl/Cmd+W, F4). */
  closeActive(): Promise<void>;
  closeOthers(id: string): Promise<void>;
  closeAll(): Promise<void>;
  togglePin(id: string): void;
}

const state = () => explorerState.getState();

let lastAction: Promise<void> = Promise.resolve();

/**
 * Runs tab actions one after another. Each waits for a field commit before it reads the active
 * tab, so a close pressed right after a tab click would otherwise read the tab the click is
 * leaving and close that one.
 */
function inTurn<Args extends unknown[]>(action: (...args: Args) => Promise<void>) {
  return (...args: Args) => {
    const run = lastAction.then(() => action(...args));
    lastAction = run.catch(() => undefined);
    return run;
  };
}

/**
 * What the tab strip, its menus and the close shortcut do to the tabs. Each action that closes
 * or switches first commits the field being edited, so its text lands in the draft of the tab it
 * was typed in before that tab closes or stops being the active one.
 */
export function useTabActions(): TabActions {
  const navigate = useNavigate();
  return useMemo(() => {
    const showActive = () => showTabRoute(navigate, state().activeTabId);
    const close = async (id: string) => {
      await commitFocusedField();
      const wasActive = state().activeTabId === id;
      state().closeTab(id);
      if (wasActive) showActive();
    };
    return {
      activate: inTurn(async (id: string) => {
        await commitFocusedField();
        const tab = state().openTabs.find((open) => open.requestId === id);
        if (!tab || state().activeTabId === id) return;
        state().openTab(tab.draft);
        showTabRoute(navigate, id);
      }),
      close: inTurn(close),
      closeActive: inTurn(async () => {
        await commitFocusedField();
        const id = state().activeTabId;
        if (id) await close(id);
      }),
      closeOthers: inTurn(async (id: string) => {
        await commitFocusedField();
        state().closeOtherTabs(id);
        showActive();
      }),
      closeAll: inTurn(async () => {
        await commitFocusedField();
        state().closeAllTabs();
        showTabRoute(navigate, null);
      }),
      togglePin: (id) => state().togglePin(id),
    };
  }, [navigate]);
}
