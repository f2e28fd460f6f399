import DownloadIcon from '@mui/icons-material/Download';
import { IconButton, ListItemText, Menu, MenuItem, Tooltip } from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { installExtension } from './downloads';

/** "Get Corvane": the browser extension, and the desktop program through its download dialog. */
export function GetAppMenu({ onOpenDownloadDialog }: { onOpenDownloadDialog: () => void }) {
  const { t } = useTranslation();
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const open = anchor !== null;
  const label = t('downloadApp.menuTooltip', 'Get Corvane');
  return (
    <>
      <Tooltip title={label}>
        <IconButton
          size="small"
          color="secondary"
          aria-label={label}
          onClick={(event) => setAnchor(event.currentTarget)}
        >
          <DownloadIcon fontSize="small" />
        </IconButton>
      </Tooltip>
      <Menu
        open={open}
        anchorEl={anchor}
        onClose={() => setAnchor(null)}
        anchorOrigin={{ vertical: 'bottom', horizontal: 'right' }}
        transformOrigin={{ vertical: 'top', horizontal: 'right' }}
        slotProps={{ paper: { sx: { minWidth: 240 } } }}
      >
        <MenuItem
          onClick={() => {
            void installExtension();
            setAnchor(null);
          }}
        >
          <ListItemText
            primary={t('userMenu.installExtension', 'Install browser extension')}
            secondary={t('userMenu.installExtensionHint', 'Add to Chrome from the Web Store')}
          />
        </MenuItem>
        <MenuItem
          onClick={() => {
            setAnchor(null);
            onOpenDownloadDialog();
          }}
        >
          <ListItemText
            primary={t('downloadApp.button', 'Download desktop app')}
            secondary={t('downloadApp.menuHint', 'Windows now, macOS coming soon')}
          />
        </MenuItem>
      </Menu>
    </>
  );
}
