import { expect, it } from 'vitest';
import { textRows } from './textRows';

const rowTexts = (text: string, rowChars?: number) => {
  const rows = textRows(text, rowChars);
  return Array.from(rows.starts, (start, row) => text.slice(start, rows.ends[row]));
};

it.each<[string, string, number | undefined, string[]]>([
  ['an empty body is one empty row', '', undefined, ['']],
  ['lines without their breaks, blank lines kept', 'a\n\nb\n', undefined, ['a', '', 'b', '']],
  ['carriage returns are dropped with the break', 'a\r\nb', undefined, ['a', 'b']],
  ['a long line is cut into rows', 'abcdefg\nh', 3, ['abc', 'def', 'g', 'h']],
  ['a cut never splits a surrogate pair', 'ab😀c', 3, ['ab', '😀c']],
])('%s', (_name, text, rowChars, expected) => {
  expect(rowTexts(text, rowChars)).toEqual(expected);
});

it('numbers the line of every row, the rows of a cut line sharing it', () => {
  expect(Array.from(textRows('abcdefg\nh\n', 3).lines)).toEqual([0, 0, 0, 1, 2]);
});
