import { Box, Stack } from '@mui/material';
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import type { VariableRow } from '../variables/VariableContext';
import { VariableField } from '../variables/VariableField';
import { AddRowButton, CopyValueButton, EnabledBox, RemoveRowButton } from './RowButtons';
import { rowLine } from './rowLine';
import { useRowList, type RowListEdits } from './useRowList';

export interface KeyValueEditorProps<Row extends VariableRow> {
  rows: readonly Row[];
  /** Receives the complete new list after every edit. */
  onChange(rows: Row[]): void;
  keyPlaceholder?: string;
  valuePlaceholder?: string;
  /** Offered as the key field's own completion list. */
  keySuggestions?: readonly string[];
}

export const newKeyValueRow = (): VariableRow => ({ key: '', value: '', enabled: true });

interface KeyValueLineProps {
  row: VariableRow;
  index: number;
  keyPlaceholder: string;
  valuePlaceholder: string;
  keySuggestions?: readonly string[];
  edits: RowListEdits<VariableRow>;
}

const KeyValueLine = memo(function KeyValueLine({
  row,
  index,
  keyPlaceholder,
  valuePlaceholder,
  keySuggestions,
  edits,
}: KeyValueLineProps) {
  const number = index + 1;
  return (
    <Box sx={rowLine}>
      <EnabledBox
        checked={row.enabled}
        row={number}
        onChange={(enabled) => edits.update(index, { enabled })}
      />
      <VariableField
        value={row.key}
        onChange={(key) => edits.update(index, { key })}
        label={`${keyPlaceholder} ${number}`}
        placeholder={keyPlaceholder}
        sx={{ flex: 2 }}
        suggestions={keySuggestions}
      />
      <VariableField
        value={row.value}
        onChange={(value) => edits.update(index, { value })}
        label={`${valuePlaceholder} ${number}`}
        placeholder={valuePlaceholder}
        sx={{ flex: 3 }}
      />
      <CopyValueButton value={row.value} row={number} />
      <RemoveRowButton row={number} onRemove={() => edits.remove(index)} />
    </Box>
  );
});

/** A list of key-value rows, each with its enabled box, key, value, copy and remove buttons. */
export function KeyValueEditor<Row extends VariableRow>({
  rows,
  onChange,
  keyPlaceholder,
  valuePlaceholder,
  keySuggestions,
}: KeyValueEditorProps<Row>) {
  const { t } = useTranslation();
  const edits = useRowList<VariableRow>(rows, onChange as (rows: VariableRow[]) => void, newKeyValueRow);
  const keyText = keyPlaceholder ?? t('apiExplorer.variableKey', 'Variable');
  const valueText = valuePlaceholder ?? t('apiExplorer.variableValue', 'Value');
  return (
    <Stack spacing={0.75}>
      {rows.map((row, index) => (
        <KeyValueLine
          key={index}
          row={row}
          index={index}
          keyPlaceholder={keyText}
          valuePlaceholder={valueText}
          keySuggestions={keySuggestions}
          edits={edits}
        />
      ))}
      <AddRowButton onAdd={edits.add} />
    </Stack>
  );
}
