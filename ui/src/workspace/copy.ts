/**
 * A deep copy through the record's serialised form: it shares nothing with its source,
 * and file handles, which have no serialised form, are dropped.
 */
export function copyRecord<T>(record: T): T {
  return JSON.parse(
    JSON.stringify(record, (key, value: unknown) => (key === 'fileRef' ? undefined : value)),
  ) as T;
}
