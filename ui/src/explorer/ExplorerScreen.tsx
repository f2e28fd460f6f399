import { Box, useMediaQuery } from '@mui/material';
import { isNarrow } from '../kit/narrowLayout';
import { CreateNewDialog } from './dialogs/CreateNewDialog';
import { NarrowExplorer } from './narrow/NarrowExplorer';
import { usePageShortcuts } from './pageShortcuts';
import { RequestArea } from './RequestArea';
import { useRequestSeed } from './seed/useRequestSeed';
import { Sidebar } from './sidebar/Sidebar';
import { TabStrip } from './tabs/TabStrip';
import { useTabPersistence } from './state/hooks';
import { useActiveCollectionCheck } from './useActiveCollectionCheck';
import { useRequestRoute } from './useRequestRoute';
import { useWorkspaceSync } from './useWorkspaceSync';

/** The API Explorer page, loaded with its route so that the sign-in pages do not carry it. */
export function ExplorerScreen() {
  const narrow = useMediaQuery(isNarrow);
  useWorkspaceSync();
  // The restore comes first, so neither the seed nor the route opens a tab it would replace.
  const tabsRestored = useTabPersistence();
  const seedTaken = useRequestSeed(tabsRestored);
  useRequestRoute(seedTaken);
  usePageShortcuts();
  useActiveCollectionCheck();
  return (
    <Box data-testid="workspace-screen" sx={{ display: 'flex', height: '100%', minHeight: 0 }}>
      {narrow ? (
        <NarrowExplorer />
      ) : (
        <>
          <Sidebar />
          <Box component="section" sx={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column' }}>
            <TabStrip />
            <RequestArea />
          </Box>
        </>
      )}
      <CreateNewDialog />
    </Box>
  );
}
