import AddIcon from '@mui/icons-material/Add';
import { Box, Button, Stack, Switch, TextField, Tooltip } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { EnabledBox, RemoveRowButton } from '../../kit/rows/RowButtons';
import { newKeyValueRow } from '../../kit/rows/KeyValueEditor';
import { useRowList } from '../../kit/rows/useRowList';
import type { KeyValueRow } from '../../workspace/records';

export interface VariableRowsEditorProps {
  rows: readonly KeyValueRow[];
  /** Receives the complete new list after every keystroke and click. */
  onChange(rows: KeyValueRow[]): void;
  /** A check box (environments) or a switch with its tooltip (global variables). */
  toggle: 'checkbox' | 'switch';
  keyPlaceholder: string;
  valuePlaceholder: string;
  addLabel: string;
  /** The value field a little wider than the key field. */
  wideValue?: boolean;
}

// Names and values are typed exactly: the browser must not capitalise, correct or underline them.
// They are mostly names, URLs and code: each runs in the direction of its own first letter.
const plainInput = {
  dir: 'auto',
  autoCapitalize: 'off',
  autoCorrect: 'off',
  autoComplete: 'off',
  spellCheck: false,
  style: { fontFamily: 'monospace', fontSize: '0.8125rem' },
} as const;

/** Variable rows as plain text fields: an enabled toggle, the name, the value and a remove button. */
export function VariableRowsEditor({
  rows,
  onChange,
  toggle,
  keyPlaceholder,
  valuePlaceholder,
  addLabel,
  wideValue = false,
}: VariableRowsEditorProps) {
  const { t } = useTranslation();
  const edits = useRowList<KeyValueRow>(rows, onChange, newKeyValueRow);
  return (
    <Stack spacing={0.75}>
      {rows.map((row, index) => {
        const number = index + 1;
        return (
          <Box key={index} sx={{ display: 'flex', alignItems: 'center', gap: 0.75 }}>
            {toggle === 'checkbox' ? (
              <EnabledBox
                checked={row.enabled}
                row={number}
                onChange={(enabled) => edits.update(index, { enabled })}
              />
            ) : (
              <Tooltip title={t('globals.enabled', 'Enabled')}>
                <Switch
                  size="small"
                  checked={row.enabled}
                  onChange={(event) => edits.update(index, { enabled: event.target.checked })}
                  slotProps={{ input: { 'aria-label': `${t('globals.enabled', 'Enabled')} ${number}` } }}
                />
              </Tooltip>
            )}
            <TextField
              size="small"
              value={row.key}
              placeholder={keyPlaceholder}
              onChange={(event) => edits.update(index, { key: event.target.value })}
              slotProps={{ htmlInput: { ...plainInput, 'aria-label': `${keyPlaceholder} ${number}` } }}
              sx={{ flex: 2, minWidth: 0 }}
            />
            <TextField
              size="small"
              value={row.value}
              placeholder={valuePlaceholder}
              onChange={(event) => edits.update(index, { value: event.target.value })}
              slotProps={{ htmlInput: { ...plainInput, 'aria-label': `${valuePlaceholder} ${number}` } }}
              sx={{ flex: wideValue ? 3 : 2, minWidth: 0 }}
            />
            <RemoveRowButton row={number} onRemove={() => edits.remove(index)} />
          </Box>
        );
      })}
      <Button size="small" startIcon={<AddIcon />} onClick={edits.add} sx={{ alignSelf: 'flex-start' }}>
        {addLabel}
      </Button>
    </Stack>
  );
}
