import CloudDoneIcon from '@mui/icons-material/CloudDone';
import CloudOffIcon from '@mui/icons-material/CloudOff';
import CloudUploadIcon from '@mui/icons-material/CloudUpload';
import { Box, Button, CircularProgress, Tooltip } from '@mui/material';
import { useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { useAutoSave } from './autoSaveTimer';
import { useChangeQueue } from './changeQueue';
import { hourAndMinute, saveButtonLook, type SaveButtonLook, type Text } from './saveButtonLook';
import { getSaveMode, subscribeSaveMode } from './saveMode';
import { saveWorkspace } from './saveWorkspace';
import { syncState, useSyncState } from './syncState';

export interface SyncStatusButtonProps {
  /** Run after a press, e.g. to close the narrow layout's drawer. */
  onAfterPress?: () => void;
  /** Drawn across its container with its content at the start (the narrow drawer). */
  fullWidth?: boolean;
}

const ICONS: Record<SaveButtonLook['icon'], React.ReactNode> = {
  progress: <CircularProgress size={14} color="inherit" />,
  cloudOff: <CloudOffIcon fontSize="small" />,
  cloudUpload: <CloudUploadIcon fontSize="small" />,
  cloudDone: <CloudDoneIcon fontSize="small" />,
};

/** The save status, and a save on press; while shown, the workspace is saved every 120 s. */
export function SyncStatusButton({ onAfterPress, fullWidth = false }: SyncStatusButtonProps) {
  const { t } = useTranslation();
  useAutoSave();
  const status = useSyncState((s) => s.status);
  const dirty = useSyncState((s) => s.dirty);
  const lastSyncedAt = useSyncState((s) => s.lastSyncedAt);
  const queued = useChangeQueue((q) => q.changes.length);
  const mode = useSyncExternalStore(subscribeSaveMode, getSaveMode);
  const look = saveButtonLook({ status, dirty, mode, queued, lastSyncedAt }, hourAndMinute);
  const text = ({ key, fallback, values }: Text) => t(key, { defaultValue: fallback, ...values });

  const press = () => {
    if (syncState.getState().status !== 'syncing') void saveWorkspace();
    onAfterPress?.();
  };

  return (
    <Tooltip title={text(look.tooltip)}>
      {/* A disabled button gets no pointer events; the wrapper still shows the tooltip. */}
      <Box component="span" sx={{ display: fullWidth ? 'block' : 'inline-flex' }}>
        <Button
          size="small"
          variant="text"
          color={look.colour}
          disabled={!look.enabled}
          startIcon={ICONS[look.icon]}
          onClick={press}
          fullWidth={fullWidth}
          sx={{
            minWidth: 88,
            textTransform: 'none',
            justifyContent: fullWidth ? 'flex-start' : 'center',
            '&.Mui-disabled': { color: look.colour === 'inherit' ? 'text.secondary' : undefined },
          }}
        >
          {text(look.label)}
        </Button>
      </Box>
    </Tooltip>
  );
}
