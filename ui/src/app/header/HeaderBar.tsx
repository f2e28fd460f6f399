import { AppBar, Box, Divider, Toolbar, useMediaQuery } from '@mui/material';
import { useState } from 'react';
import { useLocation } from 'react-router';
import { EnvironmentSelector } from '../../explorer/environments/EnvironmentSelector';
import { ExplorerToolbar } from '../../explorer/toolbar/ExplorerToolbar';
import { DevBadge } from '../../kit/DevBadge';
import { LogoMark } from '../../kit/LogoMark';
import { isNarrow } from '../../kit/narrowLayout';
import { ReloadFromServerButton } from '../../sync/ReloadFromServerButton';
import { SyncStatusButton } from '../../sync/SyncStatusButton';
import { activeArea, onExplorerPath } from './areas';
import { AppSwitcher } from './AppSwitcher';
import { DownloadAppDialog } from './DownloadAppDialog';
import { GetAppMenu } from './GetAppMenu';
import { MenuButton } from './MenuButton';
import { SearchEntry } from './SearchEntry';
import { UserMenu } from './UserMenu';

/**
 * The top strip of every signed-in screen. It follows only the path and the window's width; each
 * part reads its own narrow slice of state, so edits elsewhere do not redraw the bar.
 */
export function HeaderBar() {
  const { pathname } = useLocation();
  const narrow = useMediaQuery(isNarrow);
  const explorerPath = onExplorerPath(pathname);
  const [downloadOpen, setDownloadOpen] = useState(false);
  const openDownload = () => setDownloadOpen(true);
  return (
    <AppBar position="static" color="inherit" elevation={0} sx={{ borderBottom: 1, borderColor: 'divider' }}>
      <Toolbar variant="dense" disableGutters sx={{ minHeight: 48, gap: 1, px: 1 }}>
        <Box sx={{ display: 'flex', alignItems: 'center', gap: 1, flexShrink: 0 }}>
          <MenuButton narrow={narrow} explorerPath={explorerPath} />
          <LogoMark size={22} />
          <DevBadge />
          <AppSwitcher active={activeArea(pathname)} />
          {explorerPath && !narrow && (
            <>
              <Divider orientation="vertical" flexItem sx={{ my: 1 }} />
              <ExplorerToolbar />
            </>
          )}
        </Box>
        <Box sx={{ flex: '1 1 0', minWidth: 0, display: 'flex', justifyContent: 'center' }}>
          <SearchEntry narrow={narrow} />
        </Box>
        <Box sx={{ display: 'flex', alignItems: 'center', gap: 1, flexShrink: 0 }}>
          {explorerPath && !narrow && (
            <>
              <ReloadFromServerButton />
              <SyncStatusButton />
            </>
          )}
          <EnvironmentSelector />
          {!narrow && <GetAppMenu onOpenDownloadDialog={openDownload} />}
          <UserMenu narrow={narrow} onOpenDownloadDialog={openDownload} />
        </Box>
      </Toolbar>
      <DownloadAppDialog open={downloadOpen} onClose={() => setDownloadOpen(false)} />
    </AppBar>
  );
}
