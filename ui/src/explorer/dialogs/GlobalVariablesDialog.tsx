import CloseIcon from '@mui/icons-material/Close';
import {
  Button,
  Dialog,
  DialogActions,
  DialogContent,
  DialogTitle,
  IconButton,
  Typography,
} from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { newKeyValueRow } from '../../kit/rows/KeyValueEditor';
import type { KeyValueRow } from '../../workspace/records';
import { VariableRowsEditor } from '../environments/VariableRowsEditor';
import { useGlobalVariables } from '../../workspace/globalVariables';

/** Variables of every request on this machine; nothing is stored before Save. */
export function GlobalVariablesDialog({ onClose }: { onClose(): void }) {
  const { t } = useTranslation();
  const [rows, setRows] = useState<KeyValueRow[]>(() => {
    const stored = useGlobalVariables.getState().variables;
    return stored.length > 0 ? stored.map((row) => ({ ...row })) : [newKeyValueRow()];
  });

  function save() {
    // A row without a name could never be used, so it is not kept; names are stored as typed.
    useGlobalVariables.getState().setVariables(rows.filter((row) => row.key.trim() !== ''));
    onClose();
  }

  return (
    <Dialog open onClose={onClose} maxWidth="sm" fullWidth aria-labelledby="global-variables-title">
      <DialogTitle id="global-variables-title" sx={{ paddingInlineEnd: 6 }}>
        {t('globals.title', 'Global Variables')}
        <IconButton
          aria-label={t('common.close', 'Close')}
          onClick={onClose}
          sx={{ position: 'absolute', top: 8, insetInlineEnd: 8 }}
        >
          <CloseIcon fontSize="small" />
        </IconButton>
      </DialogTitle>
      <DialogContent>
        <Typography variant="body2" sx={{ color: 'text.secondary', mb: 2 }}>
          {t(
            'globals.hint',
            'Available in every request as {{variable}}. Environment and collection variables override these.',
            // The placeholder is shown as written, not filled in.
            { variable: '{{variable}}' },
          )}
        </Typography>
        <VariableRowsEditor
          rows={rows}
          onChange={setRows}
          toggle="switch"
          keyPlaceholder={t('globals.key', 'Variable')}
          valuePlaceholder={t('globals.value', 'Value')}
          addLabel={t('globals.add', 'Add variable')}
          wideValue
        />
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
