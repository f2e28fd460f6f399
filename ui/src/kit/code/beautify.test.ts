import { describe, expect, it } from 'vitest';
import { beautifyJson } from './beautify';

describe('beautify', () => {
  it.each([
    [
      'laid out with two spaces',
      '{"a":1,"b":[true,null,{}],"c":[]}',
      '{\n  "a": 1,\n  "b": [\n    true,\n    null,\n    {}\n  ],\n  "c": []\n}',
      'fixed',
    ],
    ['already laid out', '{\n  "a": [\n    1\n  ]\n}', '{\n  "a": [\n    1\n  ]\n}', 'valid'],
    [
      'numbers kept as written',
      '{"a":1.0,"b":1e5,"c":-0,"d":12345678901234567890}',
      '{\n  "a": 1.0,\n  "b": 1e5,\n  "c": -0,\n  "d": 12345678901234567890\n}',
      'fixed',
    ],
    ['strings kept as written', '["\\u00e9\\/", "x"]', '[\n  "\\u00e9\\/",\n  "x"\n]', 'fixed'],
    ['a bare placeholder value', '{"id": {{id}}}', '{\n  "id": {{id}}\n}', 'fixed'],
    ['a bare placeholder already laid out', '{\n  "id": {{id}}\n}', '{\n  "id": {{id}}\n}', 'valid'],
    [
      'placeholders inside strings',
      '{"auth":"Bearer {{token}}","n":{{a.b_1}}}',
      '{\n  "auth": "Bearer {{token}}",\n  "n": {{a.b_1}}\n}',
      'fixed',
    ],
    ['the same placeholder twice', '[{{x}},{{x}}]', '[\n  {{x}},\n  {{x}}\n]', 'fixed'],
    ['a mask number already in the text is skipped', '[9990000,{{x}}]', '[\n  9990000,\n  {{x}}\n]', 'fixed'],
    ['comments removed', '{\n  // why\n  "a": 1 /* one */\n}', '{\n  "a": 1\n}', 'fixed'],
    [
      'almost-JSON repaired',
      "{a: 'x', b: [1, 2,],}",
      '{\n  "a": "x",\n  "b": [\n    1,\n    2\n  ]\n}',
      'fixed',
    ],
    ['a missing closing bracket', '{"a": [1, 2', '{\n  "a": [\n    1,\n    2\n  ]\n}', 'fixed'],
    ['a number-like word inside single quotes is no number', "{'a 1': 2}", '{\n  "a 1": 2\n}', 'fixed'],
  ])('%s', (_name, content, text, outcome) => expect(beautifyJson(content)).toEqual({ text, outcome }));

  it.each([
    ['repair would complete a number', '{"a": 2.}'],
    ['repair would turn a number into a string', '{"a": 00789}'],
    ['repair would add a leading zero', '[.5]'],
    ['repair would invent a number', '{"a": -}'],
    ['repair gives up', '{"a": +1}'],
    ['blank', '   '],
  ])('%s: unfixable, text unchanged', (_name, content) =>
    expect(beautifyJson(content)).toEqual({ text: content, outcome: 'unfixable' }),
  );
});
