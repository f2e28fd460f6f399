import FormatListBulletedIcon from '@mui/icons-material/FormatListBulleted';
import { Button, Dialog, DialogActions, DialogContent, DialogTitle, Stack, Typography } from '@mui/material';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { KeyValueEditor } from '../../kit/rows/KeyValueEditor';
import { readGlobalHeaders, writeGlobalHeaders } from '../../lib/settings';
import type { KeyValueRow } from '../../workspace/records';
import { HEADER_SUGGESTIONS } from '../editor/headerSuggestions';
import { ExplorerVariablesProvider } from '../variables/ExplorerVariablesProvider';

/** Headers merged into every request sent from this machine; nothing is stored before Save. */
export function GlobalHeadersDialog({ onClose }: { onClose(): void }) {
  const { t } = useTranslation();
  const [rows, setRows] = useState<KeyValueRow[]>(readGlobalHeaders);
  // A field hands over its text when it loses focus, which Save causes just before it reads.
  const latest = useRef(rows);

  function edit(next: KeyValueRow[]) {
    latest.current = next;
    setRows(next);
  }

  function save() {
    if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
    // Stored as they are, disabled rows and rows without a name too: they are the user's list.
    writeGlobalHeaders(latest.current);
    onClose();
  }

  return (
    <Dialog open onClose={onClose} maxWidth="sm" fullWidth aria-labelledby="global-headers-title">
      <DialogTitle id="global-headers-title">
        <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
          <FormatListBulletedIcon fontSize="small" />
          <span>{t('apiExplorer.globalHeaders', 'Global Headers')}</span>
        </Stack>
      </DialogTitle>
      <DialogContent>
        <Typography variant="body2" sx={{ color: 'text.secondary', mb: 2 }}>
          {t('apiExplorer.globalHeadersHint', 'These headers are merged into every request you send.')}
        </Typography>
        <ExplorerVariablesProvider>
          <KeyValueEditor
            rows={rows}
            onChange={edit}
            keyPlaceholder={t('apiExplorer.headerKey', 'Header')}
            valuePlaceholder={t('apiExplorer.variableValue', 'Value')}
            keySuggestions={HEADER_SUGGESTIONS}
          />
        </ExplorerVariablesProvider>
      </DialogContent>
      <DialogActions>
        <Button onClick={onClose}>{t('common.cancel', 'Cancel')}</Button>
        <Button variant="contained" onClick={save}>
          {t('common.save', 'Save')}
        </Button>
      </DialogActions>
    </Dialog>
  );
}
