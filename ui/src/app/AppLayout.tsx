import { Box } from '@mui/material';
import { Outlet } from 'react-router';
import { GlobalSettingsDialogs } from '../explorer/dialogs/GlobalSettingsDialogs';
import { QuickSearchPalette } from '../explorer/palette/QuickSearchPalette';
import { ConfirmDialog } from '../kit/confirm';
import { NotificationBar } from '../kit/notification';
import { DateFrame } from './DateFrame';
import { HeaderBar } from './header/HeaderBar';

/** The frame of every signed-in screen: a header bar over a content area that scrolls alone. */
export function AppLayout() {
  return (
    <Box
      sx={{
        height: '100vh',
        '@supports (height: 100dvh)': { height: '100dvh' },
        display: 'flex',
        flexDirection: 'column',
        overflow: 'hidden',
      }}
    >
      <HeaderBar />
      <Box component="main" sx={{ flex: 1, minHeight: 0, overflow: 'auto' }}>
        <DateFrame>
          <Outlet />
        </DateFrame>
      </Box>
      <QuickSearchPalette />
      <GlobalSettingsDialogs />
      <ConfirmDialog />
      <NotificationBar />
    </Box>
  );
}
