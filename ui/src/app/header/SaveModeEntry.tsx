import StorageIcon from '@mui/icons-material/Storage';
import { ListItemIcon, ListItemText, MenuItem } from '@mui/material';
import { useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { useChangeQueue } from '../../sync/changeQueue';
import { getSaveMode, setSaveMode, subscribeSaveMode } from '../../sync/saveMode';

/**
 * The development builds' switch between snapshot and change-queue saving. Drawn only while the
 * menu is open, so the queue's length is not followed while the user types.
 */
export function SaveModeEntry() {
  const { t } = useTranslation();
  const mode = useSyncExternalStore(subscribeSaveMode, getSaveMode);
  const queued = useChangeQueue((queue) => queue.changes.length);
  return (
    // The menu stays open so that the new mode can be seen.
    <MenuItem onClick={() => setSaveMode(mode === 'change_queue' ? 'snapshot' : 'change_queue')}>
      <ListItemIcon>
        <StorageIcon fontSize="small" />
      </ListItemIcon>
      <ListItemText
        primary={t('userMenu.saveMode', 'Save mode')}
        secondary={
          mode === 'change_queue'
            ? t('userMenu.saveModeChangeQueue', 'Change queue ({{count}})', { count: queued })
            : t('userMenu.saveModeSnapshot', 'Snapshot (overwrite)')
        }
      />
    </MenuItem>
  );
}
