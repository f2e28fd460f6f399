import { describe, expect, it } from 'vitest';
import { jsonErrorOffset, jsonProblemAt, maskForCheck } from './jsonCheck';

describe('JSON validity check', () => {
  it.each([
    ['plain JSON', '{"a": [1, -2.5e3, true, false, null, "x\\n"]}'],
    ['blank text', '  \n'],
    ['a line comment', '{\n  "a": 1 // one\n}'],
    ['a block comment', '/* head */ [1, /* mid */ 2]'],
    ['comment markers inside a string', '{"u": "http://x/*y*/"}'],
    ['a placeholder as a value', '{"id": {{id}}, "list": [{{a.b}}, {{c_1}}]}'],
    ['a placeholder inside a string', '{"auth": "Bearer {{token}}"}'],
    ['a placeholder as a key (it stands for a string)', '{{{k}}: 1}'],
  ])('%s is valid', (_name, text) => expect(jsonProblemAt(text)).toBeNull());

  it.each([
    ['a trailing comma', '[1, 2,]', '[1, 2,'.length],
    ['a missing comma after a comment', '{"a": 1 // c\n "b": 2}', '{"a": 1 // c\n '.length],
    ['an error after a long block comment', '/* a long remark */ [1 2]', '/* a long remark */ [1 '.length],
    ['an error after a placeholder', '{"a": {{id}} "b": 2}', '{"a": {{id}} '.length],
    ['an unclosed object', '{"a": 1', '{"a": 1'.length],
    ['a single-quoted string', "{'a': 1}", 1],
    ['text after the value', '{} x', 3],
    ['a leading zero', '[01]', 2],
    ['an unknown escape', '["\\q"]', 1],
  ])('%s is invalid at the offset in the user text', (_name, text, offset) =>
    expect(jsonProblemAt(text)).toBe(offset),
  );

  it('masks keep every offset and line break', () => {
    const text = '{ // c\n "a": {{x}}, /* b\n */ "s": "{{y}}" }';
    const masked = maskForCheck(text);
    expect(masked).toHaveLength(text.length);
    expect(masked).toBe('{     \n "a": "___",     \n    "s": "{{y}}" }');
  });

  it('agrees with JSON.parse on strict JSON', () => {
    for (const text of ['[1,{"a":[]}]', '"x"', '1.5e+3', '[1,]', '{"a" 1}', '-', '[1e]', 'nul', '"\t"'])
      expect(jsonErrorOffset(text) === null, text).toBe(parses(text));
  });
});

function parses(text: string): boolean {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}
