import AddIcon from '@mui/icons-material/Add';
import DeleteOutlineIcon from '@mui/icons-material/DeleteOutlined';
import { Button, Checkbox, IconButton } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { CopyButton } from '../CopyButton';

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

/** Copies the raw value, placeholders as typed. */
export function CopyValueButton({ value, row }: { value: string; row: number }) {
  const { t } = useTranslation();
  const hint = t('apiExplorer.copyValue', 'Copy value');
  return <CopyButton text={value} hint={hint} name={`${hint} ${row}`} confirmMs={1_500} iconSize="inherit" />;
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
