// @vitest-environment node
// Runs the exported cURL and wget commands with the real tools against a capture server and
// checks that they deliver what the app's own send of the same request delivers.
import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, beforeEach, expect, it, vi } from 'vitest';
import type { ApiRequest, KeyValueRow } from '../workspace/records';
import { assemble } from './assemble';
import { exportCommand, type CommandKind } from './commandExport';
import { readSendSettings, writeGlobalHeaders } from '../lib/settings';
import { substituteWith } from '../lib/placeholders';
import { startTestServer, type Captured, type TestServer } from '../../test/peers';
import { makeRequest, row } from '../../test/records';
import { browserTransport } from './transport';

const run = promisify(execFile);
let server: TestServer;
let fileDir: string;
const photo = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x00, 0xff, 0x0d, 0x0a, 0x41]);
const notes = Buffer.from('line one\nline two — ünïcode\n');

beforeAll(async () => {
  server = await startTestServer((_captured, answer) =>
    answer.writeHead(200, { 'content-type': 'text/plain', 'content-length': '2' }).end('ok'),
  );
  fileDir = mkdtempSync(join(tmpdir(), 'corvane-export-'));
  writeFileSync(join(fileDir, 'photo.png'), photo);
  writeFileSync(join(fileDir, 'notes.txt'), notes);
});

afterAll(async () => {
  await server.close();
  rmSync(fileDir, { recursive: true, force: true });
});

// The Node environment has no local storage; the global headers are read from it.
const stored = new Map<string, string>();
vi.stubGlobal('localStorage', {
  getItem: (key: string) => stored.get(key) ?? null,
  setItem: (key: string, value: string) => void stored.set(key, value),
  clear: () => stored.clear(),
});

beforeEach(() => localStorage.clear());

const fileRow = (key: string, name: string, bytes: Buffer, type: string): KeyValueRow => ({
  key,
  value: name,
  enabled: true,
  type: 'file',
  fileRef: new File([new Uint8Array(bytes)], name, { type }),
});
const text = (key: string, value: string, enabled = true): KeyValueRow => ({
  key,
  value,
  enabled,
  type: 'text',
});
const form = (formData: KeyValueRow[]) => ({ type: 'form-data' as const, content: '', formData });
const json = (content: string) => ({ type: 'json' as const, content });
const plain = (content: string) => ({ type: 'text' as const, content });

interface Case {
  name: string;
  request: Partial<ApiRequest>;
  globals?: KeyValueRow[];
}

const cases: Case[] = [
  { name: 'plain GET', request: { url: '{{base}}/items' } },
  {
    name: 'GET with params',
    request: {
      url: '{{base}}/search?ignored=1',
      params: [row('q', 'two words'), row('é', 'ü/&=?'), row('empty', ''), row('off', 'x', false)],
    },
  },
  {
    name: 'GET with a typed query and placeholders',
    request: { url: '  {{base}}/v1/{{resource}}?page=2&sort=name  ' },
  },
  {
    name: 'GET with percent escapes in a param',
    request: { url: '{{base}}/p', params: [row('q', 'a%20b'), row('star', '*-._~')] },
  },
  { name: 'GET with unicode typed into the URL', request: { url: '{{base}}/café/ü?name=Zoë' } },
  { name: 'GET with a fragment', request: { url: '{{base}}/page?x=1#section' } },
  { name: 'GET with a JSON body sends none', request: { url: '{{base}}/g', body: json('{"a": 1}') } },
  {
    name: 'POST JSON',
    request: { method: 'POST', url: '{{base}}/users', body: json('{"name": "Ada", "age": 36}') },
  },
  {
    name: 'POST JSON with comments',
    request: {
      method: 'POST',
      url: '{{base}}/c',
      body: json('{\n  // who\n  "url": "http://x//y", /* inline */ "n": 1\n}'),
    },
  },
  {
    name: 'POST JSON with unicode',
    request: { method: 'POST', url: '{{base}}/u', body: json('{"text": "héllo 😀 中文", "rtl": "שלום"}') },
  },
  {
    name: 'POST JSON with quotes',
    request: {
      method: 'POST',
      url: '{{base}}/q',
      body: json('{\n  "name": "O\'Brien",\n  "say": "\\"hi\\""\n}'),
    },
  },
  {
    name: 'POST JSON with placeholders',
    request: { method: 'POST', url: '{{base}}/ph', body: json('{"token": "{{token}}", "id": {{id}}}') },
  },
  {
    name: 'POST JSON with its own content type',
    request: {
      method: 'POST',
      url: '{{base}}/vnd',
      headers: [row('content-type', 'application/vnd.x+json')],
      body: json('[1, 2, 3]'),
    },
  },
  { name: 'POST empty JSON', request: { method: 'POST', url: '{{base}}/empty', body: json('') } },
  { name: 'PUT text', request: { method: 'PUT', url: '{{base}}/t', body: plain('hello world') } },
  {
    name: 'PUT text with shell characters',
    request: {
      method: 'PUT',
      url: '{{base}}/sh',
      body: plain('$(whoami) `id` $HOME \\n \\\\ !! "dq" \'sq\' ; | & > <'),
    },
  },
  {
    name: 'POST text starting with @',
    request: { method: 'POST', url: '{{base}}/at', body: plain('@/etc/hostname') },
  },
  {
    name: 'POST text with CRLF lines',
    request: { method: 'POST', url: '{{base}}/crlf', body: plain('one\r\ntwo\r\n\r\nthree') },
  },
  {
    name: 'PATCH text multi-line',
    request: { method: 'PATCH', url: '{{base}}/m', body: plain('first line\nsecond line\n\tindented\n') },
  },
  {
    name: 'PATCH JSON',
    request: {
      method: 'PATCH',
      url: '{{base}}/items/7',
      body: json('{"op": "replace", "path": "/a", "value": null}'),
    },
  },
  { name: 'DELETE', request: { method: 'DELETE', url: '{{base}}/items/7' } },
  {
    name: 'DELETE with a JSON body',
    request: { method: 'DELETE', url: '{{base}}/bulk', body: json('{"ids": [1, 2]}') },
  },
  { name: 'HEAD', request: { method: 'HEAD', url: '{{base}}/h' } },
  { name: 'OPTIONS', request: { method: 'OPTIONS', url: '{{base}}/o' } },
  {
    name: 'headers with quotes',
    request: {
      url: '{{base}}/hq',
      headers: [row('X-Quote', 'He said "hi" to O\'Brien'), row('Accept', 'application/json')],
    },
  },
  {
    name: 'headers with unicode',
    request: { url: '{{base}}/hu', headers: [row('X-Name', 'Zoë Ünal'), row('X-Emoji', '😀 中文')] },
  },
  {
    name: 'headers with placeholders',
    request: {
      url: '{{base}}/hp',
      headers: [row('Authorization', 'Bearer {{token}}'), row('X-{{resource}}', '{{id}}')],
    },
  },
  {
    name: 'global and request headers merged by case',
    globals: [row('Authorization', 'A'), row('X-Global', 'g')],
    request: { url: '{{base}}/gh', headers: [row('authorization', 'B')] },
  },
  { name: 'header with an empty value', request: { url: '{{base}}/he', headers: [row('X-Empty', '')] } },
  {
    name: 'form with text rows',
    request: {
      method: 'POST',
      url: '{{base}}/f1',
      body: form([text('a', 'b'), text('space', 'x y'), text('{{resource}}', '{{token}}')]),
    },
  },
  {
    name: 'form with unicode and symbols',
    request: {
      method: 'POST',
      url: '{{base}}/f2',
      body: form([text('name', 'Zoë 😀'), text('sym', "a&b=c;d,'e'")]),
    },
  },
  {
    name: 'form with a value starting with @',
    request: { method: 'POST', url: '{{base}}/f3', body: form([text('handle', '@ada'), text('lt', '<x')]) },
  },
  {
    name: 'form with disabled and unnamed rows',
    request: {
      method: 'PUT',
      url: '{{base}}/f4',
      body: form([text('on', '1'), text('off', '2', false), text('', '3')]),
    },
  },
  {
    name: 'form with a file',
    request: {
      method: 'POST',
      url: '{{base}}/f5',
      body: form([text('title', 'Photo'), fileRow('upload', 'photo.png', photo, 'image/png')]),
    },
  },
  {
    name: 'form with two files',
    request: {
      method: 'PUT',
      url: '{{base}}/f6',
      body: form([
        fileRow('a', 'photo.png', photo, 'image/png'),
        fileRow('b', 'notes.txt', notes, 'text/plain'),
        text('c', 'd'),
      ]),
    },
  },
];

interface Delivered {
  method: string;
  url: string;
  headers: Record<string, string | undefined>;
  body: string;
}

function multipartFields(contentType: string, body: Buffer): string {
  const boundary = /boundary="?([^";]+)"?/.exec(contentType)?.[1];
  if (!boundary) return `unparsed ${body.toString('latin1')}`;
  const fields = body
    .toString('latin1')
    .split(`--${boundary}`)
    .slice(1, -1)
    .map((part) => {
      const split = part.indexOf('\r\n\r\n');
      const head = part.slice(0, split);
      const name = /name="([^"]*)"/.exec(head)?.[1];
      const fileName = /filename="([^"]*)"/.exec(head)?.[1];
      return JSON.stringify([name, fileName ?? null, part.slice(split + 4, -2)]);
    });
  return fields.join('\n');
}

function urlencodedFields(body: Buffer): string {
  return [...new URLSearchParams(body.toString('latin1'))]
    .map(([name, value]) =>
      JSON.stringify([
        Buffer.from(name, 'latin1').toString('latin1'),
        null,
        Buffer.from(value, 'utf8').toString('latin1'),
      ]),
    )
    .join('\n');
}

/** What reached the server, in the terms that must agree: tool-added headers are left out. */
function delivered(captured: Captured, names: string[], textFieldsOnly: boolean): Delivered {
  const lookup = (name: string) =>
    captured.headers
      .filter(([n]) => n.toLowerCase() === name)
      .map(([, v]) => v)
      .join(', ') || undefined;
  const contentType = lookup('content-type') ?? '';
  const isForm =
    contentType.startsWith('multipart/form-data') ||
    contentType.startsWith('application/x-www-form-urlencoded');
  const headers: Delivered['headers'] = {};
  for (const name of names) headers[name] = name === 'content-type' && isForm ? undefined : lookup(name);
  let body = contentType.startsWith('multipart/form-data')
    ? multipartFields(contentType, captured.body)
    : contentType.startsWith('application/x-www-form-urlencoded')
      ? urlencodedFields(captured.body)
      : captured.body.toString('latin1');
  if (textFieldsOnly)
    body = body
      .split('\n')
      .filter((field) => JSON.parse(field)[1] === null)
      .join('\n');
  return { method: captured.method, url: captured.url, headers, body };
}

async function runCommand(command: string): Promise<Captured> {
  const before = server.received.length;
  await run('sh', ['-c', command.replaceAll('@/path/to/', `@${fileDir}/`)], { timeout: 15_000 });
  expect(server.received.length).toBe(before + 1);
  return server.received[before];
}

it(
  `delivers the same request from the app, curl and wget for ${cases.length} requests`,
  { timeout: 120_000 },
  async () => {
    expect(cases.length).toBeGreaterThanOrEqual(30);
    const mismatches: string[] = [];
    const matched: Record<CommandKind, number> = { curl: 0, wget: 0 };
    for (const { name, request: fields, globals } of cases) {
      localStorage.clear();
      if (globals) writeGlobalHeaders(globals);
      const request = makeRequest(fields);
      const substitute = (value: string) =>
        substituteWith(
          new Map([
            ['base', server.url],
            ['token', 'tok"en\'1'],
            ['id', '42'],
            ['resource', 'orders'],
          ]),
          value,
        );
      const assembled = assemble(request, substitute, readSendSettings());
      const names = [...new Set(['content-type', ...assembled.headers.map(([n]) => n.toLowerCase())])];

      const before = server.received.length;
      const response = await browserTransport(assembled.url, {
        method: assembled.method,
        headers: assembled.headers,
        body: assembled.body,
        signal: new AbortController().signal,
      });
      await response.bytes();
      const app = server.received[before];

      for (const kind of ['curl', 'wget'] as const) {
        // wget writes forms as URL-encoded text fields and leaves files out (the export's note says so).
        const fieldsOnly = kind === 'wget' && request.body.type === 'form-data';
        const expected = delivered(app, names, fieldsOnly);
        const actual = delivered(
          await runCommand(exportCommand(request, substitute, kind, readSendSettings()).command),
          names,
          fieldsOnly,
        );
        if (JSON.stringify(actual) === JSON.stringify(expected)) matched[kind] += 1;
        else
          mismatches.push(
            `${kind} · ${name}\n  app:  ${JSON.stringify(expected)}\n  tool: ${JSON.stringify(actual)}`,
          );
      }
    }
    console.log(
      `export fidelity: curl ${matched.curl}/${cases.length} match, wget ${matched.wget}/${cases.length} match`,
    );
    expect(mismatches).toEqual([]);
  },
);

// A method is a single shell word whatever it holds: the shell runs the exported command with
// curl and wget standing in as functions that print the arguments they were given.
it.each(['PURGE', 'GET`id`', 'GET|x', 'GET;x', "it's", 'A B', '$(id)'])(
  'hands the method %j to curl and wget as one argument, running nothing else',
  async (method) => {
    for (const [kind, option] of [
      ['curl', '--request'],
      ['wget', '--method'],
    ] as const) {
      const { command } = exportCommand(makeRequest({ method }), (text) => text, kind, readSendSettings());
      const printArguments = `${kind}() { printf '%s\\n' "$@"; }\n`;
      const { stdout } = await run('sh', ['-c', printArguments + command], { timeout: 15_000 });
      const args = stdout.split('\n');
      expect(args[args.indexOf(option) + 1]).toBe(method);
      expect(stdout).not.toContain('uid=');
    }
  },
);
