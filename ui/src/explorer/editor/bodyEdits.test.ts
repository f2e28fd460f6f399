import { describe, expect, it } from 'vitest';
import { formFields } from '../../workspace/body';
import type { RequestBody } from '../../workspace/records';
import { withFormRows } from './bodyEdits';

const a = { key: 'a', value: '1', enabled: true };
const b = { key: 'b', value: '2', enabled: true };

describe('form rows', () => {
  it.each<[string, RequestBody, unknown[]]>([
    ['formData when it has rows', { type: 'form-data', content: JSON.stringify([b]), formData: [a] }, [a]],
    ['else a JSON array in content', { type: 'form-data', content: JSON.stringify([b]), formData: [] }, [b]],
    ['else none (content is no array)', { type: 'form-data', content: '{"a":1}' }, []],
    ['else none (content is no JSON)', { type: 'form-data', content: 'a=1' }, []],
  ])('shown: %s', (_case, body, rows) => {
    expect(formFields(body)).toEqual(rows);
  });

  it('an edit writes formData and empties content, keeping the type', () => {
    const body: RequestBody = { type: 'form-data', content: JSON.stringify([b]) };
    expect(withFormRows(body, [b, a])).toEqual({ type: 'form-data', content: '', formData: [b, a] });
  });
});
