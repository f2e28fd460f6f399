import { create } from 'zustand';
import type { KeyValueRow } from './records';
import { GLOBAL_VARIABLES_KEY, readRows, writeRows } from '../lib/storage';

export interface GlobalVariableStore {
  variables: KeyValueRow[];
  setVariables(rows: KeyValueRow[]): void;
  /** Sets the first row with exactly this key (enabling it), or appends one. */
  upsert(key: string, value: string): void;
}

export const useGlobalVariables = create<GlobalVariableStore>()((set, get) => {
  const replace = (rows: KeyValueRow[]) => {
    writeRows(GLOBAL_VARIABLES_KEY, rows);
    set({ variables: rows });
  };
  return {
    variables: readRows(GLOBAL_VARIABLES_KEY),
    setVariables: replace,
    upsert(key, value) {
      const rows = get().variables;
      const index = rows.findIndex((row) => row.key === key);
      replace(
        index < 0
          ? [...rows, { key, value, enabled: true }]
          : rows.map((row, i) => (i === index ? { ...row, value, enabled: true } : row)),
      );
    },
  };
});
