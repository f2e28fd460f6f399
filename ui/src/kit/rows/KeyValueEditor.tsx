import { Box, Stack } from '@mui/material';
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import type { VariableRow } from '../variables/VariableContext';
import { LineStart, TextValue } from './LineParts';
import { AddRowButton, RemoveRowButton } from './RowButtons';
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
  return (
    <Box sx={rowLine}>
      <LineStart
        row={row}
        index={index}
        placeholder={keyPlaceholder}
        edits={edits}
        suggestions={keySuggestions}
      />
      <TextValue row={row} index={index} placeholder={valuePlaceholder} edits={edits} />
      <RemoveRowButton row={index + 1} onRemove={() => edits.remove(index)} />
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
