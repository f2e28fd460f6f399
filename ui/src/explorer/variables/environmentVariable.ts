import type { KeyValueRow } from '../../workspace/records';

/**
 * The environment's rows with `name` → `value` written in: over the first row named `previousName`
 * (which is switched on, since the user has just given it a value), else appended as a new enabled row.
 */
export function withVariable(
  rows: readonly KeyValueRow[],
  previousName: string,
  name: string,
  value: string,
): KeyValueRow[] {
  const index = rows.findIndex((row) => row.key === previousName);
  if (index < 0) return [...rows, { key: name, value, enabled: true }];
  return rows.map((row, i) => (i === index ? { ...row, key: name, value, enabled: true } : row));
}
