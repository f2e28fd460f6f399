import type { VariableRow } from '../variables/VariableContext';
import { VariableField } from '../variables/VariableField';
import { CopyValueButton, EnabledBox } from './RowButtons';
import type { RowListEdits } from './useRowList';

interface LinePartProps<Row extends VariableRow> {
  row: Row;
  index: number;
  placeholder: string;
  edits: RowListEdits<Row>;
}

/** The start of every editor line: its enabled box and its key. */
export function LineStart<Row extends VariableRow>({
  row,
  index,
  placeholder,
  edits,
  suggestions,
}: LinePartProps<Row> & { suggestions?: readonly string[] }) {
  const number = index + 1;
  return (
    <>
      <EnabledBox
        checked={row.enabled}
        row={number}
        onChange={(enabled) => edits.update(index, { enabled } as Partial<Row>)}
      />
      <VariableField
        value={row.key}
        onChange={(key) => edits.update(index, { key } as Partial<Row>)}
        label={`${placeholder} ${number}`}
        placeholder={placeholder}
        sx={{ flex: 2 }}
        suggestions={suggestions}
      />
    </>
  );
}

/** A text value with the button that copies it as typed, variables unresolved. */
export function TextValue<Row extends VariableRow>({ row, index, placeholder, edits }: LinePartProps<Row>) {
  const number = index + 1;
  return (
    <>
      <VariableField
        value={row.value}
        onChange={(value) => edits.update(index, { value } as Partial<Row>)}
        label={`${placeholder} ${number}`}
        placeholder={placeholder}
        sx={{ flex: 3 }}
      />
      <CopyValueButton value={row.value} row={number} />
    </>
  );
}
