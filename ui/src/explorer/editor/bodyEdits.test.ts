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

  it.each<[string, RequestBody, string]>([
    ['rows read from content empty it', { type: 'form-data', content: JSON.stringify([b]) }, ''],
    ['rows in formData leave content alone', { type: 'form-data', content: 'x', formData: [a] }, 'x'],
    ['a text body kept from the text type stays', { type: 'form-data', content: 'hello' }, 'hello'],
    ['a JSON object kept from the JSON type stays', { type: 'form-data', content: '{"n": 1}' }, '{"n": 1}'],
  ])('an edit writes formData, keeping the type: %s', (_case, body, content) => {
    expect(withFormRows(body, [b, a])).toEqual({ type: 'form-data', content, formData: [b, a] });
  });
});
