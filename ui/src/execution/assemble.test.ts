import { beforeEach, describe, expect, it } from 'vitest';
import type { ApiRequest } from '../workspace/records';
import { assemble as assembleWith, buildUrl, type Substitute } from './assemble';
import { stripJsonComments } from '../lib/jsonText';
import { readGlobalTimeout, readSendSettings, writeGlobalHeaders } from '../lib/settings';
import { GLOBAL_HEADERS_KEY, GLOBAL_TIMEOUT_KEY } from '../lib/storage';
import { jsonBody, makeRequest, row } from '../../test/records';
import { substituteWith } from '../lib/placeholders';

// The settings as stored, read at each call as the pipeline does.
const assemble = (request: ApiRequest, substitute: Substitute) =>
  assembleWith(request, substitute, readSendSettings());

const substitute = (text: string) =>
  substituteWith(
    new Map([
      ['host', 'api.test'],
      ['v', 'x y'],
    ]),
    text,
  );

beforeEach(() => localStorage.clear());

describe('build URL', () => {
  it.each([
    [
      'rows replace a typed query',
      'http://h/p?a=1',
      [row('a', '1'), row('b', 'x y')],
      'http://h/p?a=1&b=x+y',
    ],
    [
      'no active rows keep the typed text',
      ' http://{{host}}/p?a=1 ',
      [row('b', '2', false), row('', 'z')],
      'http://api.test/p?a=1',
    ],
    ['trims, drops query and fragment', '  http://h/p?old=1#frag  ', [row('new', '2')], 'http://h/p?new=2'],
    ['percent signs are encoded again', 'http://h/', [row('q', 'a%20b')], 'http://h/?q=a%2520b'],
    ['empty value keeps the equals sign', 'http://h/', [row('q', '')], 'http://h/?q='],
    [
      'keys and values are substituted then encoded',
      'http://{{host}}/',
      [row('k', '{{v}}'), row('é', '*-._~')],
      'http://api.test/?k=x+y&%C3%A9=*-._%7E',
    ],
  ])('%s', (_name, url, params, expected) => expect(buildUrl({ url, params }, substitute)).toBe(expected));
});

describe('assemble', () => {
  it('merges headers by case, the later name and value at the first position', () => {
    writeGlobalHeaders([row('Authorization', 'A'), row('X-Global', '{{host}}')]);
    const assembled = assemble(
      makeRequest({ headers: [row('authorization', 'B'), row('X-Off', '1', false)] }),
      substitute,
    );
    expect(assembled.headers).toEqual([
      ['authorization', 'B'],
      ['X-Global', 'api.test'],
    ]);
  });

  it('treats unreadable global headers as none', () => {
    localStorage.setItem(GLOBAL_HEADERS_KEY, '{"key":"x"}');
    expect(assemble(makeRequest(), substitute).headers).toEqual([]);
  });

  it('keeps a user content type and adds no second one', () => {
    const assembled = assemble(
      makeRequest({
        method: 'POST',
        headers: [row('content-type', 'application/vnd.x+json')],
        body: jsonBody('{}'),
      }),
      substitute,
    );
    expect(assembled.headers).toEqual([['content-type', 'application/vnd.x+json']]);
  });

  it('sends no body and no default content type for GET, both for POST', () => {
    const get = assemble(makeRequest({ body: jsonBody('{"a": "{{v}}"} // c') }), substitute);
    expect(get.body).toBeNull();
    expect(get.headers).toEqual([]);
    const post = assemble(makeRequest({ method: 'POST', body: jsonBody('{"a": "{{v}}"} // c') }), substitute);
    expect(post.body).toEqual({ kind: 'text', text: '{"a": "x y"} ' });
    expect(post.headers).toEqual([['Content-Type', 'application/json']]);
  });

  it('sends text with text/plain and form rows as parts, leaving out a file row whose file is gone', () => {
    const text = assemble(
      makeRequest({ method: 'PUT', body: { type: 'text', content: 'hi {{v}}' } }),
      substitute,
    );
    expect(text.headers).toEqual([['Content-Type', 'text/plain']]);
    const file = new File(['data'], 'photo.png');
    const form = assemble(
      makeRequest({
        method: 'POST',
        body: {
          type: 'form-data',
          content: '',
          formData: [
            { key: 'a', value: '{{v}}', enabled: true, type: 'text' },
            { key: 'f', value: 'photo.png', enabled: true, type: 'file', fileRef: file },
            { key: 'gone', value: 'old.png', enabled: true, type: 'file' },
            { key: 'off', value: '', enabled: false },
          ],
        },
      }),
      substitute,
    );
    expect(form.headers).toEqual([]);
    expect(form.body).toEqual({
      kind: 'form',
      parts: [
        { kind: 'text', name: 'a', value: 'x y' },
        { kind: 'file', name: 'f', file, fileName: 'photo.png' },
      ],
    });
  });

  it('sends no form body when its only file row has lost its file', () => {
    const lost = { key: 'upload', value: 'photo.png', enabled: true, type: 'file' as const };
    const request = makeRequest({
      method: 'POST',
      body: { type: 'form-data', content: '', formData: [lost] },
    });
    expect(assemble(request, substitute).body).toBeNull();
  });

  it.each([
    [
      'rows from an older content array',
      '[{"key":"a","value":"1","enabled":true}]',
      { kind: 'form', parts: [{ kind: 'text', name: 'a', value: '1' }] },
    ],
    ['unreadable content', 'not json', null],
    ['content that is not an array', '{"key":"a"}', null],
  ])('form body from %s', (_name, content, expected) => {
    expect(
      assemble(makeRequest({ method: 'POST', body: { type: 'form-data', content } }), substitute).body,
    ).toEqual(expected);
  });

  it('sends nothing for a binary body', () => {
    expect(
      assemble(makeRequest({ method: 'POST', body: { type: 'binary', content: 'x' } }), substitute).body,
    ).toBeNull();
  });
});

describe('time-out', () => {
  it.each([
    [null, 4800],
    ['', 4800],
    ['0', 4800],
    ['-5', 4800],
    ['abc', 4800],
    ['Infinity', 4800],
    ['none', null],
    ['0.5', 0.5],
  ])('global %s → %s', (stored, expected) => {
    if (stored !== null) localStorage.setItem(GLOBAL_TIMEOUT_KEY, stored);
    expect(readGlobalTimeout()).toBe(expected);
  });

  it('a request time-out overrides a global "none"', () => {
    localStorage.setItem(GLOBAL_TIMEOUT_KEY, 'none');
    expect(assemble(makeRequest({ timeout: 30 }), substitute).timeout).toBe(30);
    expect(assemble(makeRequest(), substitute).timeout).toBeNull();
  });
});

describe('strip JSON comments', () => {
  it.each([
    ['a URL inside a string stays', '{"u": "http://x//y"}', '{"u": "http://x//y"}'],
    ['line comment after a value', '{"a": 1, // note\n"b": 2}', '{"a": 1, \n"b": 2}'],
    ['block comment', '{/* c */"a": 1}', '{"a": 1}'],
    ['unterminated block removes the rest', '{"a": 1 /* open', '{"a": 1 '],
    ['escaped quote inside a string', '{"a": "x\\"//y"} // z', '{"a": "x\\"//y"} '],
    ['single quotes do not start strings', "['//']", "['"],
    ['trailing commas stay', '[1, 2,]', '[1, 2,]'],
  ])('%s', (_name, text, expected) => expect(stripJsonComments(text)).toBe(expected));
});
