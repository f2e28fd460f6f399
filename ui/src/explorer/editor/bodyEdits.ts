import { formFields } from '../../workspace/body';
import type { KeyValueRow, RequestBody } from '../../workspace/records';

/** Whether the form rows on show were read from an old-style JSON array in `content`. */
function rowsCameFromContent(body: RequestBody): boolean {
  return !(body.formData && body.formData.length > 0) && formFields(body).length > 0;
}

/**
 * Form rows as edited: they live in `formData` from now on. The old-style copy in `content` is
 * emptied so the two can never disagree; a text or JSON body kept there from another body type is
 * not a copy of the rows and stays, so switching the type back finds it again.
 */
export const withFormRows = (body: RequestBody, rows: KeyValueRow[]): RequestBody => ({
  ...body,
  formData: rows,
  content: rowsCameFromContent(body) ? '' : body.content,
});
