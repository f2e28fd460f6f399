import { useLayoutEffect, useMemo, useRef } from 'react';

export interface RowListEdits<Row> {
  update(index: number, patch: Partial<Row>): void;
  remove(index: number): void;
  add(): void;
}

/**
 * Edits that hand the caller the whole new list. They keep one identity for the life of the editor,
 * so a row that did not change is not drawn again when another one does.
 */
export function useRowList<Row>(
  rows: readonly Row[],
  onChange: (rows: Row[]) => void,
  newRow: () => Row,
): RowListEdits<Row> {
  const latest = useRef({ rows, onChange, newRow });
  useLayoutEffect(() => {
    latest.current = { rows, onChange, newRow };
  });
  return useMemo(
    () => ({
      update(index: number, patch: Partial<Row>) {
        const current = latest.current;
        current.onChange(current.rows.map((row, i) => (i === index ? { ...row, ...patch } : row)));
      },
      remove(index: number) {
        const current = latest.current;
        current.onChange(current.rows.filter((_, i) => i !== index));
      },
      add() {
        const current = latest.current;
        current.onChange([...current.rows, current.newRow()]);
      },
    }),
    [],
  );
}
