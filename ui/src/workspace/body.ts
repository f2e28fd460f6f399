import type { KeyValueRow, RequestBody } from './records';

function isRow(value: unknown): value is KeyValueRow {
  return typeof value === 'object' && value !== null && 'key' in value;
}

/**
 * The fields of a form body. Older data kept them as a JSON array of rows in `content`,
 * which is read when `formData` is absent or empty.
 */
export function formFields(body: RequestBody): KeyValueRow[] {
  if (body.formData && body.formData.length > 0) return body.formData;
  try {
    const parsed: unknown = JSON.parse(body.content);
    return Array.isArray(parsed) ? parsed.filter(isRow) : [];
  } catch {
    return [];
  }
}
