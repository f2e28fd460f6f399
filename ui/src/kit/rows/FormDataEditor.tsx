import { Box, MenuItem, Select, Stack } from '@mui/material';
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import type { VariableRow } from '../variables/VariableContext';
import { FileChoice } from './FileChoice';
import { LineStart, TextValue } from './LineParts';
import { AddRowButton, RemoveRowButton } from './RowButtons';
import { rowLine } from './rowLine';
import { useRowList, type RowListEdits } from './useRowList';

export type FormRowType = 'text' | 'file';

/** A form field: the shape of a workspace form row. */
export interface FormRow extends VariableRow {
  type?: FormRowType;
  fileRef?: File;
}

export interface FormDataEditorProps {
  rows: readonly FormRow[];
  onChange(rows: FormRow[]): void;
  keyPlaceholder?: string;
  valuePlaceholder?: string;
}

export const newFormRow = (): FormRow => ({ key: '', value: '', enabled: true, type: 'text' });

/** A row switched between text and file starts empty: neither the old text nor the old file carries over. */
export const withType = (type: FormRowType): Partial<FormRow> => ({ type, value: '', fileRef: undefined });

interface FormLineProps {
  row: FormRow;
  index: number;
  keyPlaceholder: string;
  valuePlaceholder: string;
  edits: RowListEdits<FormRow>;
}

const FormLine = memo(function FormLine({
  row,
  index,
  keyPlaceholder,
  valuePlaceholder,
  edits,
}: FormLineProps) {
  const { t } = useTranslation();
  const number = index + 1;
  const type = row.type ?? 'text';
  return (
    <Box sx={rowLine}>
      <LineStart row={row} index={index} placeholder={keyPlaceholder} edits={edits} />
      <Select
        size="small"
        value={type}
        onChange={(event) => edits.update(index, withType(event.target.value as FormRowType))}
        inputProps={{ 'aria-label': `${t('apiExplorer.formRowType', 'Field type')} ${number}` }}
        sx={{ minWidth: 72, fontSize: '0.8125rem', flexShrink: 0 }}
      >
        <MenuItem value="text">{t('apiExplorer.formRowText', 'Text')}</MenuItem>
        <MenuItem value="file">{t('apiExplorer.formRowFile', 'File')}</MenuItem>
      </Select>
      {type === 'file' ? (
        <FileChoice
          file={row.fileRef}
          row={number}
          onChoose={(file) => edits.update(index, { fileRef: file, value: file.name })}
        />
      ) : (
        <TextValue row={row} index={index} placeholder={valuePlaceholder} edits={edits} />
      )}
      <RemoveRowButton row={number} onRemove={() => edits.remove(index)} />
    </Box>
  );
});

/** The fields of a multipart form body: key-value rows whose value is either text or a chosen file. */
export function FormDataEditor({ rows, onChange, keyPlaceholder, valuePlaceholder }: FormDataEditorProps) {
  const { t } = useTranslation();
  const edits = useRowList<FormRow>(rows, onChange, newFormRow);
  const keyText = keyPlaceholder ?? t('apiExplorer.variableKey', 'Variable');
  const valueText = valuePlaceholder ?? t('apiExplorer.variableValue', 'Value');
  return (
    <Stack spacing={0.75}>
      {rows.map((row, index) => (
        <FormLine
          key={index}
          row={row}
          index={index}
          keyPlaceholder={keyText}
          valuePlaceholder={valueText}
          edits={edits}
        />
      ))}
      <AddRowButton onAdd={edits.add} />
    </Stack>
  );
}
