import type { KeyValueRow, RequestBody } from '../../workspace/records';

/**
 * Form rows as edited. Older data kept them as a JSON array in `content`; once edited they live in
 * `formData` alone, so the old copy is emptied and the two can never disagree.
 */
export const withFormRows = (body: RequestBody, rows: KeyValueRow[]): RequestBody => ({
  ...body,
  formData: rows,
  content: '',
});
