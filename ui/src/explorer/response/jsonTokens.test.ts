import { expect, it } from 'vitest';
import { jsonRowStates, lexJsonRow, type JsonKind } from './jsonTokens';
import { textRows } from './textRows';

const lexed = (text: string, inString = false) =>
  lexJsonRow(text, 0, text.length, inString).tokens.map(({ kind, text: part }): [JsonKind, string] => [
    kind,
    part,
  ]);

it.each<[string, string, boolean, [JsonKind, string][]]>([
  [
    'a member: key, value and delimiters',
    '  "a": "x",',
    false,
    [
      ['plain', '  '],
      ['key', '"a"'],
      ['punct', ':'],
      ['plain', ' '],
      ['string', '"x"'],
      ['punct', ','],
    ],
  ],
  [
    'numbers, booleans and null',
    '[-1.5e3, true, null]',
    false,
    [
      ['punct', '['],
      ['number', '-1.5e3'],
      ['punct', ','],
      ['plain', ' '],
      ['bool', 'true'],
      ['punct', ','],
      ['plain', ' '],
      ['null', 'null'],
      ['punct', ']'],
    ],
  ],
  ['an escaped quote stays inside its string', '"a\\"b"', false, [['string', '"a\\"b"']]],
  [
    'a row that continues a string closes it first',
    'end": 1',
    true,
    [
      ['key', 'end"'],
      ['punct', ':'],
      ['plain', ' '],
      ['number', '1'],
    ],
  ],
])('%s', (_name, text, inString, expected) => {
  expect(lexed(text, inString)).toEqual(expected);
});

it('follows a string across the rows a long line is cut into, and starts every line outside one', () => {
  const text = '"abcdefgh": 1\n"x"';
  const rows = textRows(text, 4);
  const inStringAt = jsonRowStates(text, rows);
  const states = Array.from({ length: rows.count }, (_, row) => inStringAt(row));
  // "abc | defg | h": | 1 — then the next line
  expect(states).toEqual([false, true, true, false, false]);
  expect(lexJsonRow(text, rows.starts[2], rows.ends[2], states[2]).tokens[0]).toEqual({
    kind: 'key',
    text: 'h"',
  });
});
