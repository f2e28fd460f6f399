import { beforeEach, describe, expect, it } from 'vitest';
import type { ApiRequest } from '../workspace/records';
import { readSendSettings } from '../lib/settings';
import type { Substitute } from './assemble';
import { exportCommand as exportWith, FILE_UPLOAD_NOTE, shellQuote, type CommandKind } from './commandExport';
import { commitParamRows, commitUrlText, parseQuery } from './urlParams';
import { substituteWith } from '../lib/placeholders';
import { jsonBody, makeRequest, row } from '../../test/records';

// The settings as stored, read at each export as the explorer does.
const exportCommand = (request: ApiRequest, substitute: Substitute, kind: CommandKind) =>
  exportWith(request, substitute, kind, readSendSettings());

const substitute = (text: string) => substituteWith(new Map([['name', "O'Brien"]]), text);

beforeEach(() => localStorage.clear());

describe('command export', () => {
  it("quotes O'Brien with the close-escape-reopen sequence", () => {
    expect(shellQuote("O'Brien")).toBe("'O'\\''Brien'");
    const { command } = exportCommand(
      makeRequest({ headers: [row('X-Name', '{{name}}')] }),
      substitute,
      'curl',
    );
    expect(command).toBe("curl --location 'http://example.test/' \\\n  --header 'X-Name: O'\\''Brien'");
  });

  it('exports a GET with a JSON body without data or content type', () => {
    const request = makeRequest({ body: jsonBody('{"a":1}') });
    expect(exportCommand(request, substitute, 'curl')).toEqual({
      command: "curl --location 'http://example.test/'",
      note: null,
    });
    expect(exportCommand(request, substitute, 'wget').command).toBe(
      "wget --no-check-certificate --quiet \\\n  --method GET \\\n  --output-document - 'http://example.test/'",
    );
  });

  it('keeps a multi-line body with its line feeds inside one quote, comments removed', () => {
    const request = makeRequest({ method: 'POST', body: jsonBody('{\n  "a": 1 // one\n}') });
    expect(exportCommand(request, substitute, 'curl').command).toBe(
      [
        "curl --location 'http://example.test/'",
        '--request POST',
        "--header 'Content-Type: application/json'",
        '--data-raw \'{\n  "a": 1 \n}\'',
      ].join(' \\\n  '),
    );
    expect(exportCommand(request, substitute, 'wget').command).toBe(
      [
        'wget --no-check-certificate --quiet',
        '--method POST',
        "--header 'Content-Type: application/json'",
        '--body-data \'{\n  "a": 1 \n}\'',
        "--output-document - 'http://example.test/'",
      ].join(' \\\n  '),
    );
  });

  it('writes form rows as curl fields and wget body data, with the note', () => {
    const request = makeRequest({
      method: 'POST',
      body: {
        type: 'form-data',
        content: '',
        formData: [
          { key: 'a', value: 'b c', enabled: true, type: 'text' },
          {
            key: 'f',
            value: 'photo.png',
            enabled: true,
            type: 'file',
            fileRef: new File(['x'], 'photo.png'),
          },
          { key: 'g', value: 'lost.png', enabled: true, type: 'file' },
        ],
      },
    });
    expect(exportCommand(request, substitute, 'curl')).toEqual({
      command: [
        "curl --location 'http://example.test/'",
        '--request POST',
        "--form-string 'a=b c'",
        "--form 'f=@/path/to/photo.png'",
        "--form 'g=@/path/to/file'",
      ].join(' \\\n  '),
      note: FILE_UPLOAD_NOTE,
    });
    expect(exportCommand(request, substitute, 'wget')).toEqual({
      command: [
        'wget --no-check-certificate --quiet',
        '--method POST',
        "--body-data 'a=b%20c'",
        "--output-document - 'http://example.test/'",
      ].join(' \\\n  '),
      note: FILE_UPLOAD_NOTE,
    });
  });

  it('gives no note for a GET form or a form without files', () => {
    const formData = [{ key: 'f', value: '', enabled: true, type: 'file' as const }];
    expect(
      exportCommand(makeRequest({ body: { type: 'form-data', content: '', formData } }), substitute, 'curl')
        .note,
    ).toBeNull();
    const textOnly = [{ key: 'a', value: '1', enabled: true }];
    expect(
      exportCommand(
        makeRequest({ method: 'PUT', body: { type: 'form-data', content: '', formData: textOnly } }),
        substitute,
        'curl',
      ).note,
    ).toBeNull();
  });

  it('writes the URL as the send puts it on the wire; text that is no URL stays', () => {
    expect(exportCommand(makeRequest({ url: 'http://h/café?q=a b' }), substitute, 'curl').command).toBe(
      "curl --location 'http://h/caf%C3%A9?q=a%20b'",
    );
    expect(exportCommand(makeRequest({ url: '{{base}}/x' }), substitute, 'wget').command).toContain(
      "--output-document - '{{base}}/x'",
    );
  });

  it('asks curl for a HEAD with --head, which does not wait for a body', () => {
    expect(exportCommand(makeRequest({ method: 'HEAD' }), substitute, 'curl').command).toBe(
      "curl --location 'http://example.test/' \\\n  --head",
    );
  });

  it('sends an empty header value in the form curl keeps', () => {
    const { command } = exportCommand(makeRequest({ headers: [row('X-Empty', '')] }), substitute, 'curl');
    expect(command).toContain("--header 'X-Empty;'");
  });
});

describe('URL and params in step', () => {
  it('parses without decoding; a fragment stays in the last value', () => {
    expect(parseQuery('http://h/p?a=1&b#top&&c=x=y+%20')).toEqual([
      row('a', '1'),
      row('b#top', ''),
      row('c', 'x=y+%20'),
    ]);
    expect(parseQuery('http://h/p')).toEqual([]);
  });

  it('replaces enabled rows from the URL and keeps disabled ones while a query exists', () => {
    const old = [row('a', '0'), row('off', '1', false)];
    expect(commitUrlText('http://h/?a=1&b', old).params).toEqual([
      row('a', '1'),
      row('b', ''),
      row('off', '1', false),
    ]);
    expect(commitUrlText('http://h/', old)).toEqual({ url: 'http://h/', params: [] });
  });

  it('rewrites the query from the rows, unencoded', () => {
    const params = [row('a', ''), row('b', '2', false), row('c', 'x y')];
    expect(commitParamRows('http://h/p?old=1', params)).toEqual({ url: 'http://h/p?a&c=x y', params });
    expect(commitParamRows('http://h/p?old=1', [row('b', '2', false)]).url).toBe('http://h/p');
  });

  it('quotes a method that is not a plain word, as it quotes every other argument', () => {
    const request = makeRequest({ method: 'GET|x' });
    expect(exportCommand(request, substitute, 'curl').command).toContain("--request 'GET|x'");
    expect(exportCommand(request, substitute, 'wget').command).toContain("--method 'GET|x'");
    expect(exportCommand(makeRequest({ method: 'PURGE' }), substitute, 'curl').command).toContain(
      '--request PURGE',
    );
  });
});
