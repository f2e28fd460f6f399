// @vitest-environment node
import { afterAll, beforeAll, expect, it } from 'vitest';
import { startTestServer, type TestServer } from '../../test/peers';
import { startFakeHost, type FakeHost } from '../../test/fakeHost';
import { CANCELLED, nativeFetch } from './nativeFetch';

let server: TestServer;
const large = Buffer.from(Array.from({ length: 1_000_003 }, (_, i) => (i * 7) % 251));
let fakeHost: FakeHost;

beforeAll(async () => {
  server = await startTestServer((captured, answer) => {
    if (captured.url === '/large') {
      answer.writeHead(200, { 'content-length': String(large.length) });
      for (let offset = 0; offset < large.length; offset += 65536)
        answer.write(large.subarray(offset, offset + 65536));
      return answer.end();
    }
    if (captured.url === '/stream') {
      answer.writeHead(200);
      answer.write('partial');
      return; // never ends
    }
    answer
      .writeHead(201, 'Made', {
        'x-type': String(captured.headers.find(([n]) => n.toLowerCase() === 'content-type')?.[1]),
      })
      .end(captured.body);
  });
  fakeHost = await startFakeHost();
});

afterAll(async () => {
  await server.close();
  await fakeHost.close();
});

it('sends text as UTF-8 bytes and reads the body back through the byte channel', async () => {
  const response = await nativeFetch(fakeHost.host, `${server.url}/echo`, {
    method: 'PUT',
    headers: [['X-Name', 'Zoë']],
    body: { kind: 'text', text: 'héllo' },
  });
  expect(response).toMatchObject({ status: 201, statusText: 'Made' });
  expect(new TextDecoder().decode(await response.bytes())).toBe('héllo');
  const sent = server.received.at(-1)!;
  expect(Buffer.from(sent.headers.find(([n]) => n === 'X-Name')![1], 'latin1').toString('utf8')).toBe('Zoë');
});

it('reads a body of many chunks whole and in order', async () => {
  const response = await nativeFetch(fakeHost.host, `${server.url}/large`, {
    method: 'GET',
    headers: [],
    body: null,
  });
  expect(Buffer.from(await response.bytes()).equals(large)).toBe(true);
});

it('encodes a form as multipart with a generated boundary unless a content type is given', async () => {
  const file = new File([new Uint8Array([0, 255, 10])], 'a "b".bin');
  const form = new FormData();
  form.append('k', 'v');
  form.append('f', file, file.name);
  const response = await nativeFetch(fakeHost.host, `${server.url}/echo`, {
    method: 'POST',
    headers: [],
    body: { kind: 'form', form },
  });
  const type = response.headers.find(([n]) => n === 'x-type')![1];
  const boundary = /boundary=(.+)$/.exec(type)![1];
  const body = Buffer.from(await response.bytes());
  expect(body.toString('latin1')).toBe(
    `--${boundary}\r\nContent-Disposition: form-data; name="k"\r\n\r\nv\r\n` +
      `--${boundary}\r\nContent-Disposition: form-data; name="f"; filename="a %22b%22.bin"\r\nContent-Type: application/octet-stream\r\n\r\n\u0000\u00ff\n\r\n` +
      `--${boundary}--\r\n`,
  );
});

it('fails at once with "Request cancelled" for a signal that already fired', async () => {
  const calls = fakeHost.calls.length;
  const abort = new AbortController();
  abort.abort();
  await expect(
    nativeFetch(fakeHost.host, `${server.url}/echo`, {
      method: 'GET',
      headers: [],
      body: null,
      signal: abort.signal,
    }),
  ).rejects.toThrow(CANCELLED);
  expect(fakeHost.calls.length).toBe(calls);
});

it('cancels the body read with "Request cancelled" and fetch_cancel_body', async () => {
  const abort = new AbortController();
  const response = await nativeFetch(fakeHost.host, `${server.url}/stream`, {
    method: 'GET',
    headers: [],
    body: null,
    signal: abort.signal,
  });
  const reading = response.bytes();
  setTimeout(() => abort.abort(), 50);
  await expect(reading).rejects.toThrow(CANCELLED);
  expect(fakeHost.calls).toContain('fetch_cancel_body');
  await expect(response.bytes()).rejects.toThrow('already been read');
});

it('turns a plain-text refusal of the host into an Error with that text', async () => {
  const refusing = { ...fakeHost.host, invoke: () => Promise.reject('Operation fetch_send is not allowed') };
  await expect(
    nativeFetch(refusing, `${server.url}/echo`, { method: 'GET', headers: [], body: null }),
  ).rejects.toThrow('Operation fetch_send is not allowed');
});
