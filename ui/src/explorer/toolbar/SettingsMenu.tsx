import SettingsOutlinedIcon from '@mui/icons-material/SettingsOutlined';
import { Menu, MenuItem } from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { globalDialogs, type GlobalDialog } from '../dialogs/globalDialogs';
import { ToolbarButton } from './ToolbarButton';

/** "Settings": the global headers and the global time-out. */
export function SettingsMenu() {
  const { t } = useTranslation();
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const choose = (dialog: GlobalDialog) => {
    setAnchor(null);
    globalDialogs.getState().openDialog(dialog);
  };
  return (
    <>
      <ToolbarButton
        label={t('apiExplorer.settings', 'Settings')}
        onClick={(event) => setAnchor(event.currentTarget)}
        aria-haspopup="menu"
        aria-expanded={Boolean(anchor)}
      >
        <SettingsOutlinedIcon fontSize="small" />
      </ToolbarButton>
      <Menu anchorEl={anchor} open={Boolean(anchor)} onClose={() => setAnchor(null)}>
        <MenuItem onClick={() => choose('headers')}>
          {t('apiExplorer.globalHeaders', 'Global Headers')}
        </MenuItem>
        <MenuItem onClick={() => choose('timeout')}>
          {t('apiExplorer.globalTimeout', 'Global Timeout')}
        </MenuItem>
      </Menu>
    </>
  );
}
