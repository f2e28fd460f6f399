import AddIcon from '@mui/icons-material/Add';
import ContentCopyIcon from '@mui/icons-material/ContentCopy';
import DeleteOutlineIcon from '@mui/icons-material/DeleteOutlined';
import { Button, Checkbox, IconButton, Tooltip } from '@mui/material';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { copyToClipboard } from '../../lib/clipboard';

const CONFIRM_MS = 1_500;

/** Row numbers make each control's accessible name unique within its list. */
export function EnabledBox({
  checked,
  row,
  onChange,
}: {
  checked: boolean;
  row: number;
  onChange(checked: boolean): void;
}) {
  const { t } = useTranslation();
  return (
    <Checkbox
      size="small"
      checked={checked}
      onChange={(event) => onChange(event.target.checked)}
      slotProps={{ input: { 'aria-label': `${t('apiExplorer.rowEnabled', 'Enabled')} ${row}` } }}
      sx={{ p: 0.5 }}
    />
  );
}

/** Copies the raw value, placeholders as typed; confirms only when the clipboard took it. */
export function CopyValueButton({ value, row }: { value: string; row: number }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  const title = copied ? t('common.copied', 'Copied!') : t('apiExplorer.copyValue', 'Copy value');
  return (
    <Tooltip title={title}>
      <span>
        <IconButton
          size="small"
          disabled={value === ''}
          aria-label={`${t('apiExplorer.copyValue', 'Copy value')} ${row}`}
          onClick={async () => {
            if (!(await copyToClipboard(value))) return;
            setCopied(true);
            clearTimeout(timer.current);
            timer.current = setTimeout(() => setCopied(false), CONFIRM_MS);
          }}
        >
          <ContentCopyIcon fontSize="inherit" />
        </IconButton>
      </span>
    </Tooltip>
  );
}

export function RemoveRowButton({ row, onRemove }: { row: number; onRemove(): void }) {
  const { t } = useTranslation();
  return (
    <IconButton
      size="small"
      aria-label={`${t('apiExplorer.removeRow', 'Remove row')} ${row}`}
      onClick={onRemove}
    >
      <DeleteOutlineIcon fontSize="inherit" />
    </IconButton>
  );
}

export function AddRowButton({ onAdd }: { onAdd(): void }) {
  const { t } = useTranslation();
  return (
    <Button size="small" startIcon={<AddIcon />} onClick={onAdd} sx={{ alignSelf: 'flex-start' }}>
      {t('apiExplorer.addRow', 'Add Row')}
    </Button>
  );
}
