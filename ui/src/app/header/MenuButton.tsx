import MenuIcon from '@mui/icons-material/Menu';
import { Box, Divider, Drawer, IconButton, Popover, Typography } from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DevBadge } from '../../kit/DevBadge';
import { LogoMark } from '../../kit/LogoMark';
import { SyncStatusButton } from '../../sync/SyncStatusButton';
import { NavigationMenu } from './NavigationMenu';

/** Opens the navigation: a popover below the button when wide, the side drawer when narrow. */
export function MenuButton({ narrow, explorerPath }: { narrow: boolean; explorerPath: boolean }) {
  const { t } = useTranslation();
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const open = anchor !== null;
  const close = () => setAnchor(null);
  return (
    <>
      <IconButton aria-label="open menu" size="small" onClick={(event) => setAnchor(event.currentTarget)}>
        <MenuIcon fontSize="small" titleAccess={t('common.menu', 'Menu')} />
      </IconButton>
      {narrow ? (
        // Kept mounted while closed: the save button inside keeps its periodic save running.
        <Drawer
          anchor="left"
          open={open}
          onClose={close}
          ModalProps={{ keepMounted: true }}
          slotProps={{ paper: { sx: { width: 240 } } }}
        >
          <Box sx={{ display: 'flex', alignItems: 'center', gap: 1, px: 2, py: 1.5 }}>
            <LogoMark size={24} />
            <Typography sx={{ fontWeight: 700, color: 'primary.main' }}>Corvane</Typography>
            <DevBadge />
          </Box>
          <Divider />
          <Box sx={{ flex: 1, overflow: 'auto' }}>
            <NavigationMenu onChoose={close} />
          </Box>
          {explorerPath && (
            <>
              <Divider />
              <Box sx={{ p: 1 }}>
                <SyncStatusButton fullWidth onAfterPress={close} />
              </Box>
            </>
          )}
        </Drawer>
      ) : (
        <Popover
          open={open}
          anchorEl={anchor}
          onClose={close}
          anchorOrigin={{ vertical: 'bottom', horizontal: 'left' }}
          transformOrigin={{ vertical: 'top', horizontal: 'left' }}
        >
          <NavigationMenu onChoose={close} />
        </Popover>
      )}
    </>
  );
}
