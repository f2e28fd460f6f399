import RefreshIcon from '@mui/icons-material/Refresh';
import { CircularProgress, IconButton, Tooltip } from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from './notices';
import { refreshWorkspace } from './refreshWorkspace';

/** Replaces the local workspace with the server's copy on press (unsaved edits are saved first). */
export function ReloadFromServerButton() {
  const { t } = useTranslation();
  const [working, setWorking] = useState(false);
  const label = t('sync.reload', 'Reload from server');

  const press = async () => {
    if (working) return;
    setWorking(true);
    try {
      if (await refreshWorkspace()) notify('success', 'sync.reloaded', 'Workspace reloaded.');
      else notify('error', 'sync.reloadFailed', 'Could not reload the workspace.');
    } finally {
      setWorking(false);
    }
  };

  return (
    <Tooltip title={label}>
      <span>
        <IconButton
          size="small"
          aria-label={label}
          disabled={working}
          onClick={() => void press()}
          sx={{ color: 'text.secondary' }}
        >
          {working ? <CircularProgress size={16} color="inherit" /> : <RefreshIcon fontSize="small" />}
        </IconButton>
      </span>
    </Tooltip>
  );
}
