import type { TabsState } from '../records';
import { withDatabase } from './database';

const TABS_STATE_ID = 'tabs_state';

export type StoredTabs = Required<Omit<TabsState, 'id'>>;

export async function getTabsState(): Promise<StoredTabs | undefined> {
  const state = await withDatabase((db) => db.get('ui_state', TABS_STATE_ID));
  if (!state) return undefined;
  return {
    openTabIds: state.openTabIds,
    activeTabId: state.activeTabId,
    pinnedTabIds: state.pinnedTabIds ?? [],
  };
}

export async function saveTabsState(
  openTabIds: string[],
  activeTabId: string | null,
  pinnedTabIds: string[] = [],
): Promise<void> {
  await withDatabase((db) =>
    db.put('ui_state', { id: TABS_STATE_ID, openTabIds, activeTabId, pinnedTabIds }),
  );
}
