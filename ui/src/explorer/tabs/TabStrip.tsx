import { Box } from '@mui/material';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { explorerState, useExplorerState } from '../state/explorerState';
import { HiddenTabsMenu } from './HiddenTabsMenu';
import { TabItem, type TabHandlers } from './TabItem';
import { TabMenu, type TabMenuPlace } from './TabMenu';
import { useHiddenTabs } from './useHiddenTabs';
import { useTabActions } from './useTabActions';

const tabElement = (strip: HTMLElement | null, id: string | null) =>
  id === null ? null : strip?.querySelector<HTMLElement>(`[data-tab-id="${CSS.escape(id)}"]`);

/** Scrolls the strip just enough to show the tab whole. */
const scrollToTab = (strip: HTMLElement | null, id: string | null) =>
  tabElement(strip, id)?.scrollIntoView({ block: 'nearest', inline: 'nearest' });

/** The strip of open request tabs above the editor; nothing while no tab is open. */
export function TabStrip() {
  const { t } = useTranslation();
  const openTabs = useExplorerState((state) => state.openTabs);
  const activeTabId = useExplorerState((state) => state.activeTabId);
  const actions = useTabActions();
  const strip = useRef<HTMLDivElement>(null);
  const [menu, setMenu] = useState<TabMenuPlace | null>(null);
  const tabIds = useMemo(() => openTabs.map((tab) => tab.requestId), [openTabs]);
  const hiddenIds = useHiddenTabs(strip, tabIds);
  const hiddenTabs = useMemo(
    () => openTabs.filter((tab) => hiddenIds.has(tab.requestId)),
    [openTabs, hiddenIds],
  );

  const handlers = useMemo<TabHandlers>(
    () => ({
      activate(id) {
        // A tab chosen from the keyboard keeps the focus on itself.
        const focusedTab = document.activeElement === tabElement(strip.current, id);
        void actions.activate(id).then(() => focusedTab && tabElement(strip.current, id)?.focus());
      },
      close: (id) => void actions.close(id),
      openMenu(id, at) {
        const tab = explorerState.getState().openTabs.find((open) => open.requestId === id);
        if (tab) setMenu({ id, pinned: Boolean(tab.pinned), at });
      },
    }),
    [actions],
  );

  // The active tab is scrolled into view, whoever made it active (a tab, the tree, the route).
  // A block body: Chromium's scrollIntoView now returns a promise, which React would take for the cleanup.
  useEffect(() => {
    scrollToTab(strip.current, activeTabId);
  }, [activeTabId, tabIds]);
  const showHiddenTab = (id: string) => void actions.activate(id).then(() => scrollToTab(strip.current, id));

  if (openTabs.length === 0) return null;
  return (
    <Box
      data-testid="tab-strip"
      sx={{
        height: 36,
        flexShrink: 0,
        display: 'flex',
        alignItems: 'stretch',
        bgcolor: 'action.hover',
        borderBottom: 1,
        borderColor: 'divider',
      }}
    >
      <Box
        ref={strip}
        role="tablist"
        aria-label={t('apiExplorer.tabs.openTabs', 'Open requests')}
        sx={{
          flex: 1,
          minWidth: 0,
          display: 'flex',
          overflowX: 'auto',
          overflowY: 'hidden',
          scrollbarWidth: 'thin',
          '&::-webkit-scrollbar': { height: 3 },
          '&::-webkit-scrollbar-thumb': { bgcolor: 'divider' },
        }}
      >
        {openTabs.map((tab) => (
          <TabItem key={tab.requestId} tab={tab} active={tab.requestId === activeTabId} handlers={handlers} />
        ))}
      </Box>
      {hiddenTabs.length > 0 && (
        <HiddenTabsMenu hiddenTabs={hiddenTabs} activeTabId={activeTabId} onChoose={showHiddenTab} />
      )}
      <TabMenu place={menu} tabCount={openTabs.length} actions={actions} onClose={() => setMenu(null)} />
    </Box>
  );
}
