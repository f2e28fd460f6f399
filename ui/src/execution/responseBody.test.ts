import { describe, expect, it } from 'vitest';
import { bodySize, captureHeaders, decodeBody, prettyPrint, utf8Length } from './responseBody';

it('captures headers lower-cased, sorted, repeats joined, last set-cookie kept', () => {
  expect(
    captureHeaders([
      ['X-B', '1'],
      ['Set-Cookie', 'a=1'],
      ['x-b', '2'],
      ['Content-Type', 'text/plain'],
      ['set-cookie', 'b=2'],
    ]),
  ).toEqual({ 'content-type': 'text/plain', 'set-cookie': 'b=2', 'x-b': '1, 2' });
  expect(
    Object.keys(
      captureHeaders([
        ['b', ''],
        ['a', ''],
      ]),
    ),
  ).toEqual(['a', 'b']);
});

describe('decoding', () => {
  it.each([
    ['é', [0xc3, 0xa9], 'é', 2],
    ['a BOM is dropped', [0xef, 0xbb, 0xbf, 0x41], 'A', 1],
    ['a bad byte becomes U+FFFD', [0x41, 0xff], 'A\uFFFD', 4],
    ['an astral character', [0xf0, 0x9f, 0x98, 0x80], '😀', 4],
    ['empty', [], '', 0],
  ])('%s', (_name, bytes, text, size) => {
    const decoded = decodeBody(new Uint8Array(bytes));
    expect(decoded).toBe(text);
    expect(utf8Length(decoded)).toBe(size);
    expect(bodySize(new Uint8Array(bytes), decoded)).toBe(size);
    expect(utf8Length(decoded)).toBe(new TextEncoder().encode(decoded).length);
  });

  it('counts a lone surrogate as the three bytes of U+FFFD', () => {
    expect(utf8Length('\uD800x')).toBe(new TextEncoder().encode('\uD800x').length);
  });
});

describe('pretty printing', () => {
  it.each([
    ['an object on three lines', '{"error":"nope"}', '{\n  "error": "nope"\n}'],
    ['a bare number', ' 42 ', '42'],
    ['1.0 shown as 1', '{"a":1.0,"b":1e2,"c":[]}', '{\n  "a": 1,\n  "b": 100,\n  "c": []\n}'],
    ['non-ASCII unescaped', '["\\u00e9"]', '[\n  "é"\n]'],
    ['HTML stays', '<p>hi</p>', '<p>hi</p>'],
    ['empty stays', '', ''],
    ['almost JSON stays', "{'a': 1}", "{'a': 1}"],
    ['empty object', '{ }', '{}'],
  ])('%s', (_name, text, expected) => expect(prettyPrint(text)).toBe(expected));
});
