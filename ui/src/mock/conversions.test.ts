import { describe, expect, it } from 'vitest';
import {
  bodyToText,
  contentTypeOf,
  headersToRows,
  mockUrl,
  mockUrlVariable,
  rowsToHeaders,
  seededUrl,
  textToBody,
} from './conversions';

describe('header map and rows', () => {
  it.each([
    [
      'a content type in the map keeps the map order',
      { 'X-A': '1', 'content-type': 'text/plain' },
      'application/json',
      [
        { key: 'X-A', value: '1' },
        { key: 'content-type', value: 'text/plain' },
      ],
    ],
    [
      'no content type puts the stored one first',
      { 'X-A': 1 },
      ' text/csv ',
      [
        { key: 'Content-Type', value: 'text/csv' },
        { key: 'X-A', value: '1' },
      ],
    ],
    [
      'a blank content type counts as none',
      { 'Content-Type': '  ', 'X-B': null },
      '',
      [
        { key: 'Content-Type', value: 'application/json' },
        { key: 'Content-Type', value: '  ' },
        { key: 'X-B', value: '' },
      ],
    ],
  ])('%s', (_case, headers, contentType, rows) => {
    expect(headersToRows({ headers, content_type: contentType })).toEqual(rows);
  });

  it('turns rows into a map: keys trimmed, empty keys skipped, the later row winning', () => {
    expect(
      rowsToHeaders([
        { key: ' X-A ', value: ' one ' },
        { key: '  ', value: 'lost' },
        { key: 'X-A', value: 'two' },
      ]),
    ).toEqual({ 'X-A': 'two' });
  });

  it('reads the content type of a map ignoring case, only when it is a non-empty text', () => {
    expect(contentTypeOf({ 'CONTENT-TYPE': ' text/html ' })).toBe('text/html');
    expect(contentTypeOf({ 'Content-Type': 5 })).toBeUndefined();
    expect(contentTypeOf({})).toBeUndefined();
  });
});

describe('body and text', () => {
  it('prints two-space JSON, and no body as {}', () => {
    expect(bodyToText({ a: [1] })).toBe('{\n  "a": [\n    1\n  ]\n}');
    expect(bodyToText(undefined)).toBe('{}');
    expect(bodyToText('plain')).toBe('"plain"');
  });

  it.each([
    ['', { ok: true, body: {} }],
    ['  [1, 2] ', { ok: true, body: [1, 2] }],
    ['{"a": 1} // note', { ok: false }],
    ['{a: 1}', { ok: false }],
  ])('reads %j strictly', (text, reading) => {
    expect(textToBody(text)).toEqual(reading);
  });
});

describe('URLs and the variable name', () => {
  it.each([
    ['http://h/m/g/', '/users/1', 'http://h/m/g/users/1'],
    ['http://h/m/g', 'users/1', 'http://h/m/g/users/1'],
    ['http://h/m/g', '', 'http://h/m/g/'],
  ])('joins %s and %s with one slash', (base, endpoint, url) => {
    expect(mockUrl(base, endpoint)).toBe(url);
  });

  it.each([
    ['My API!', 'My_API_url'],
    ['  shop__v2 ', 'shop__v2_url'],
    ['!!! ', 'mock_url'],
    ['שרת', 'mock_url'],
    [undefined, 'mock_url'],
  ])('names the variable of %j %s', (name, variable) => {
    expect(mockUrlVariable(name)).toBe(variable);
  });

  it('builds the request URL over the variable', () => {
    expect(seededUrl('My_API_url', '/users/1')).toBe('{{My_API_url}}/users/1');
  });
});
