import DarkModeIcon from '@mui/icons-material/DarkMode';
import DataObjectIcon from '@mui/icons-material/DataObject';
import DownloadIcon from '@mui/icons-material/Download';
import ExtensionIcon from '@mui/icons-material/Extension';
import LightModeIcon from '@mui/icons-material/LightMode';
import LogoutIcon from '@mui/icons-material/Logout';
import PersonAddAlt1Icon from '@mui/icons-material/PersonAddAlt1';
import TranslateIcon from '@mui/icons-material/Translate';
import {
  Avatar,
  Badge,
  Box,
  Button,
  CircularProgress,
  Divider,
  ListItemIcon,
  ListItemText,
  ListSubheader,
  Menu,
  MenuItem,
  Typography,
} from '@mui/material';
import { lazy, Suspense, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { globalDialogs } from '../../explorer/dialogs/globalDialogs';
import { DevBadge } from '../../kit/DevBadge';
import { useThemeStore } from '../../kit/themeMode';
import { buildSettings, isDevelopmentBuild } from '../../lib/buildSettings';
import { toggleLanguage } from '../../lib/localization';
import { avatarLetter, displayName, inviteAllowed, useProfile } from '../../workspaces/profile';
import { useSignOut } from '../signOut';
import { installExtension } from './downloads';
import { SaveModeEntry } from './SaveModeEntry';

// The invite panel (and its QR code library) loads the first time it is opened.
const InvitePanel = lazy(async () => ({
  default: (await import('../../workspaces/InvitePanel')).InvitePanel,
}));

/** The account's menu. A profile that fails to load still leaves every entry, Logout included. */
export function UserMenu({
  narrow,
  onOpenDownloadDialog,
}: {
  narrow: boolean;
  onOpenDownloadDialog: () => void;
}) {
  const { t, i18n } = useTranslation();
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const open = anchor !== null;
  const [inviting, setInviting] = useState(false);
  const [invitePanelLoaded, setInvitePanelLoaded] = useState(false);
  const { data: profile, isPending } = useProfile();
  const mode = useThemeStore((state) => state.mode);
  const toggleMode = useThemeStore((state) => state.toggleMode);
  const signOut = useSignOut();
  const development = isDevelopmentBuild(buildSettings());
  const name = displayName(profile);
  const close = () => setAnchor(null);
  const choose = (action: () => void) => () => {
    close();
    action();
  };

  if (isPending)
    return (
      <Button size="small" disabled aria-label={t('common.loading', 'Loading…')} sx={{ minWidth: 0 }}>
        <CircularProgress size={24} />
      </Button>
    );

  const entries: ReactNode[] = [
    <Box key="who" sx={{ px: 2, py: 1 }}>
      <Typography sx={{ fontWeight: 700 }} noWrap>
        {name}
      </Typography>
      {profile?.nick_name && profile.email && (
        <Typography variant="body2" color="text.secondary" noWrap>
          {profile.email}
        </Typography>
      )}
    </Box>,
    <Divider key="d1" />,
    <MenuItem key="globals" onClick={choose(() => globalDialogs.getState().openDialog('variables'))}>
      <ListItemIcon>
        <DataObjectIcon fontSize="small" />
      </ListItemIcon>
      <ListItemText primary={t('globals.title', 'Global Variables')} />
    </MenuItem>,
    <MenuItem key="language" onClick={choose(() => void toggleLanguage())}>
      <ListItemIcon>
        <TranslateIcon fontSize="small" />
      </ListItemIcon>
      <ListItemText
        primary={t('userMenu.switchLanguage', 'Switch Language')}
        secondary={i18n.language === 'en' ? 'English' : 'עברית'}
      />
    </MenuItem>,
    <MenuItem key="theme" onClick={choose(toggleMode)}>
      <ListItemIcon>
        {mode === 'dark' ? <LightModeIcon fontSize="small" /> : <DarkModeIcon fontSize="small" />}
      </ListItemIcon>
      <ListItemText
        primary={t('userMenu.toggleTheme', 'Theme')}
        secondary={
          mode === 'dark' ? t('userMenu.lightMode', 'Light Mode') : t('userMenu.darkMode', 'Dark Mode')
        }
      />
    </MenuItem>,
    <Divider key="d2" />,
    <MenuItem key="extension" onClick={choose(() => void installExtension())}>
      <ListItemIcon>
        <ExtensionIcon fontSize="small" />
      </ListItemIcon>
      <ListItemText
        primary={t('userMenu.installExtension', 'Install browser extension')}
        secondary={t('userMenu.installExtensionHint', 'Add to Chrome from the Web Store')}
      />
    </MenuItem>,
    <MenuItem key="desktop" onClick={choose(onOpenDownloadDialog)}>
      <ListItemIcon>
        <DownloadIcon fontSize="small" />
      </ListItemIcon>
      <ListItemText
        primary={t('downloadApp.button', 'Download desktop app')}
        secondary={t('downloadApp.menuHint', 'Windows now, macOS coming soon')}
      />
    </MenuItem>,
  ];
  if (inviteAllowed(profile))
    entries.push(
      <Divider key="d3" />,
      <MenuItem
        key="invite"
        onClick={choose(() => {
          setInvitePanelLoaded(true);
          setInviting(true);
        })}
      >
        <ListItemIcon>
          <PersonAddAlt1Icon fontSize="small" />
        </ListItemIcon>
        <ListItemText primary={t('workspaceInvite.title', 'Invite to workspace')} />
      </MenuItem>,
    );
  if (development)
    entries.push(
      <Divider key="d4" />,
      <ListSubheader key="developer" sx={{ lineHeight: 2.5 }}>
        {t('userMenu.developer', 'Developer')}
      </ListSubheader>,
      <SaveModeEntry key="save-mode" />,
    );
  entries.push(
    <Divider key="d5" />,
    <MenuItem key="logout" onClick={() => void signOut(close)} sx={{ color: 'error.main' }}>
      <ListItemIcon sx={{ color: 'error.main' }}>
        <LogoutIcon fontSize="small" />
      </ListItemIcon>
      <ListItemText primary={t('userMenu.logout', 'Logout')} />
    </MenuItem>,
  );

  return (
    <>
      <Button
        onClick={(event) => setAnchor(event.currentTarget)}
        aria-haspopup="menu"
        aria-label={name}
        data-testid="user-menu"
        color="inherit"
        sx={{ minWidth: 0, gap: 1, textTransform: 'none', px: 0.5 }}
      >
        <Badge
          overlap="circular"
          anchorOrigin={{ vertical: 'bottom', horizontal: 'right' }}
          invisible={!development}
          badgeContent={
            <Box sx={{ transform: 'scale(0.7)', transformOrigin: 'center' }}>
              <DevBadge />
            </Box>
          }
        >
          <Avatar
            sx={{
              width: 28,
              height: 28,
              bgcolor: 'primary.main',
              color: 'primary.contrastText',
              fontSize: 14,
            }}
          >
            {avatarLetter(name)}
          </Avatar>
        </Badge>
        {!narrow && (
          <Typography variant="body2" noWrap sx={{ maxWidth: 140 }}>
            {name}
          </Typography>
        )}
      </Button>
      <Menu
        open={open}
        anchorEl={anchor}
        onClose={close}
        anchorOrigin={{ vertical: 'bottom', horizontal: 'right' }}
        transformOrigin={{ vertical: 'top', horizontal: 'right' }}
        slotProps={{ paper: { sx: { minWidth: 240 } } }}
      >
        {entries}
      </Menu>
      {invitePanelLoaded && (
        <Suspense fallback={null}>
          <InvitePanel open={inviting} onClose={() => setInviting(false)} />
        </Suspense>
      )}
    </>
  );
}
