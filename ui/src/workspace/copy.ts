/**
 * A deep copy through the record's serialised form: it shares nothing with its source,
 * and file handles, which have no serialised form, are dropped.
 */
export function copyRecord<T>(record: T): T {
  return JSON.parse(
    JSON.stringify(record, (key, value: unknown) => (key === 'fileRef' ? undefined : value)),
  ) as T;
}

/**
 * A deep copy kept in memory, such as a tab's draft handed to the editor: like `copyRecord`,
 * except that a chosen upload file stays attached, so switching tabs never loses it. Only
 * storage drops file handles.
 */
export function copyDraft<T>(record: T): T {
  const files: Blob[] = [];
  const text = JSON.stringify(record, (key, value: unknown) => {
    if (key !== 'fileRef') return value;
    if (!(value instanceof Blob)) return undefined;
    files.push(value);
    return files.length - 1;
  });
  if (files.length === 0) return JSON.parse(text) as T;
  return JSON.parse(text, (key, value: unknown) =>
    key === 'fileRef' && typeof value === 'number' ? files[value] : value,
  ) as T;
}
