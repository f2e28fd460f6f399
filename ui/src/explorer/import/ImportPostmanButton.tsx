import UploadFileIcon from '@mui/icons-material/UploadFile';
import { Button, CircularProgress, Tooltip } from '@mui/material';
import { useRef, useState, type ChangeEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { show } from '../../kit/notification';
import { importPostman } from './importPostman';

const POSTMAN_ORANGE = '#FF6C37';
const POSTMAN_ORANGE_HOVER = '#E25319';

/** "Import Postman": a file chooser for one .json file, busy while the import runs. */
export function ImportPostmanButton() {
  const { t } = useTranslation();
  const chooser = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState(false);

  async function chosen(event: ChangeEvent<HTMLInputElement>) {
    const file = event.target.files?.[0];
    // Reset at once, so choosing the same file again starts another import.
    event.target.value = '';
    if (!file) return;
    setBusy(true);
    try {
      const { severity, message } = await importPostman(file);
      show(t(message.key, message.fallback, message.values ?? {}), severity);
    } finally {
      setBusy(false);
    }
  }

  return (
    <>
      <Tooltip
        title={t(
          'apiExplorer.importPostmanHint',
          'Import a Postman collection or environment (.json), including its requests and variables',
        )}
      >
        <span>
          <Button
            size="small"
            disabled={busy}
            onClick={() => chooser.current?.click()}
            startIcon={busy ? <CircularProgress size={14} color="inherit" /> : <UploadFileIcon />}
            sx={{
              textTransform: 'none',
              whiteSpace: 'nowrap',
              color: POSTMAN_ORANGE,
              '&:hover': { color: POSTMAN_ORANGE_HOVER },
            }}
          >
            {busy ? t('common.loading', 'Loading…') : t('apiExplorer.importPostman', 'Import Postman')}
          </Button>
        </span>
      </Tooltip>
      <input
        ref={chooser}
        type="file"
        accept=".json"
        hidden
        data-testid="import-postman-file"
        onChange={(event) => void chosen(event)}
      />
    </>
  );
}
