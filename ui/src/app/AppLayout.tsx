import DarkModeIcon from '@mui/icons-material/DarkMode';
import LightModeIcon from '@mui/icons-material/LightMode';
import LogoutIcon from '@mui/icons-material/Logout';
import TranslateIcon from '@mui/icons-material/Translate';
import { AppBar, Box, Divider, IconButton, Toolbar, Tooltip, Typography, useMediaQuery } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { Outlet, useLocation } from 'react-router';
import { GlobalSettingsDialogs } from '../explorer/dialogs/GlobalSettingsDialogs';
import { EnvironmentSelector } from '../explorer/environments/EnvironmentSelector';
import { QuickSearchPalette } from '../explorer/palette/QuickSearchPalette';
import { ExplorerToolbar } from '../explorer/toolbar/ExplorerToolbar';
import { isNarrow } from '../kit/narrowLayout';
import { ReloadFromServerButton } from '../sync/ReloadFromServerButton';
import { SyncStatusButton } from '../sync/SyncStatusButton';
import { useSignOut } from './signOut';
import { ConfirmDialog } from '../kit/confirm';
import { DateFrame } from './DateFrame';
import { DevBadge } from '../kit/DevBadge';
import { LANGUAGE_NAMES, toggleLanguage, type Language } from '../lib/localization';
import { LogoMark } from '../kit/LogoMark';
import { NotificationBar } from '../kit/notification';
import { useThemeStore } from '../kit/themeMode';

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

function HeaderBar() {
  const { t, i18n } = useTranslation();
  const { mode, toggleMode } = useThemeStore();
  const signOut = useSignOut();
  const explorerShown = useLocation().pathname.startsWith('/api-explorer');
  const narrow = useMediaQuery(isNarrow);
  return (
    <AppBar position="static" color="inherit" elevation={0} sx={{ borderBottom: 1, borderColor: 'divider' }}>
      <Toolbar variant="dense" sx={{ minHeight: 48, gap: 1 }}>
        <LogoMark size={22} />
        <Typography sx={{ fontWeight: 700 }}>Corvane</Typography>
        <DevBadge />
        {explorerShown && !narrow && (
          <>
            <Divider orientation="vertical" flexItem sx={{ my: 1 }} />
            <ExplorerToolbar />
          </>
        )}
        <Box sx={{ flex: 1 }} />
        {explorerShown && (
          <>
            <EnvironmentSelector />
            <ReloadFromServerButton />
            <SyncStatusButton />
          </>
        )}
        <Tooltip
          title={`${t('userMenu.switchLanguage', 'Switch Language')} · ${LANGUAGE_NAMES[i18n.language as Language] ?? LANGUAGE_NAMES.he}`}
        >
          <IconButton
            aria-label={t('userMenu.switchLanguage', 'Switch Language')}
            onClick={() => void toggleLanguage()}
          >
            <TranslateIcon fontSize="small" />
          </IconButton>
        </Tooltip>
        <Tooltip
          title={
            mode === 'dark' ? t('userMenu.lightMode', 'Light Mode') : t('userMenu.darkMode', 'Dark Mode')
          }
        >
          <IconButton aria-label={t('userMenu.toggleTheme', 'Theme')} onClick={toggleMode}>
            {mode === 'dark' ? <LightModeIcon fontSize="small" /> : <DarkModeIcon fontSize="small" />}
          </IconButton>
        </Tooltip>
        <Tooltip title={t('userMenu.logout', 'Logout')}>
          <IconButton
            aria-label={t('userMenu.logout', 'Logout')}
            color="error"
            onClick={() => void signOut()}
          >
            <LogoutIcon fontSize="small" />
          </IconButton>
        </Tooltip>
      </Toolbar>
    </AppBar>
  );
}
