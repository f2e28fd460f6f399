// @vitest-environment node
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startFakeHost, type FakeHost } from '../../test/fakeHost';
import type { ApiRequest, ResponseRecord } from '../workspace/records';
import { execute, type PipelineDeps } from './execute';
import { readSendSettings } from '../lib/settings';
import { CORS_HINT } from './failures';
import { substituteWith } from '../lib/placeholders';
import { startTestServer, type TestServer } from '../../test/peers';
import { makeRequest } from '../../test/records';
import { browserTransport, hostTransport, type Transport } from './transport';

let server: TestServer;
let fakeHost: FakeHost;

beforeAll(async () => {
  server = await startTestServer((captured, answer) => {
    const path = captured.url.split('?')[0];
    const later = (ms: number, act: () => void) => setTimeout(act, ms);
    switch (path) {
      case '/missing':
        return answer
          .writeHead(404, 'Not Found', { 'content-type': 'application/json' })
          .end('{"error":"nope"}');
      case '/empty':
        return answer.writeHead(204).end();
      case '/e':
        return answer.writeHead(200, { 'content-type': 'text/plain; charset=latin1' }).end('é');
      case '/one':
        return answer
          .writeHead(200, { 'Set-Cookie': ['a=1', 'b=2'], 'X-Multi': ['x', 'y'] })
          .end('{"a":1.0}');
      case '/slow-head':
        return later(3000, () => answer.writeHead(200).end('late'));
      case '/slow-body':
        answer.writeHead(200, { 'content-type': 'text/plain' });
        answer.write('first ');
        return later(Number(new URLSearchParams(captured.url.split('?')[1]).get('ms') ?? 1200), () =>
          answer.end('last'),
        );
      default:
        return answer
          .writeHead(200, { 'content-type': 'application/json' })
          .end(JSON.stringify({ method: captured.method, body: captured.body.toString() }));
    }
  });
  fakeHost = await startFakeHost();
});

afterAll(async () => {
  await server.close();
  await fakeHost.close();
});

interface Harness {
  deps: PipelineDeps;
  state: { draftRequest: ApiRequest | null; activeEnvironmentId: string | null; isExecuting: boolean };
  tabs: Map<string, ResponseRecord | null>;
  shown: () => ResponseRecord | null;
  history: Promise<[string, ResponseRecord]>;
}

function harness(draft: ApiRequest, transport: Transport, logs: string[] = []): Harness {
  const state = {
    draftRequest: draft as ApiRequest | null,
    activeEnvironmentId: 'env-1',
    isExecuting: false,
  };
  const tabs = new Map<string, ResponseRecord | null>([[draft.id, null]]);
  let shown: ResponseRecord | null = null;
  let historyWritten: (entry: [string, ResponseRecord]) => void = () => {};
  const history = new Promise<[string, ResponseRecord]>((resolve) => (historyWritten = resolve));
  const deps: PipelineDeps = {
    readState: () => state,
    setIsExecuting: (flag) => (state.isExecuting = flag),
    attachResponse(id, record) {
      if (tabs.has(id)) tabs.set(id, record);
      if (state.draftRequest?.id === id) shown = record;
    },
    substitution: () => (text) => substituteWith(new Map([['base', server.url]]), text),
    sendSettings: readSendSettings,
    transport: () => transport,
    runScript: async (script, response, environmentId) => {
      logs.push(`${script}:${response.status}:${environmentId}`);
      return script === 'quiet'
        ? []
        : [{ level: 'log', message: 'ran', timestamp: '2026-01-01T00:00:00.000Z' }];
    },
    saveResponseLog: async (id, record) => historyWritten([id, record]),
    historyWritten: () => {},
    environmentsWritten: () => {},
  };
  return { deps, state, tabs, shown: () => shown, history };
}

const get = (path: string, fields: Partial<ApiRequest> = {}) =>
  makeRequest({ url: `{{base}}${path}`, ...fields });

describe.each([
  ['browser fetch', browserTransport],
  ['desktop host', hostTransport],
])('through %s', (_name, transport) => {
  const run = async (request: ApiRequest, logs?: string[]) => {
    const h = harness(request, transport, logs);
    if (transport === hostTransport)
      (globalThis as { window?: unknown }).window = { __CORVANE_HOST__: fakeHost.host };
    await execute(h.deps);
    return h;
  };

  afterAll(() => delete (globalThis as { window?: unknown }).window);

  it('shows a 404 JSON body pretty-printed and runs the script', async () => {
    const logs: string[] = [];
    const h = await run(get('/missing', { postScript: 'check' }), logs);
    const record = h.shown()!;
    expect(record).toMatchObject({
      status: 404,
      statusText: 'Not Found',
      body: '{\n  "error": "nope"\n}',
      size: 16,
    });
    expect(record.headers['content-type']).toBe('application/json');
    expect(record.logs).toHaveLength(1);
    expect(logs).toEqual(['check:404:env-1']);
    expect(h.tabs.get('req-1')).toBe(record);
    expect(await h.history).toEqual(['req-1', record]);
    expect(h.state.isExecuting).toBe(false);
  });

  it('gives a 204 an empty body and size 0', async () => {
    expect((await run(get('/empty'))).shown()).toMatchObject({ status: 204, body: '', size: 0 });
  });

  it('decodes as UTF-8 whatever the charset, counting bytes', async () => {
    expect((await run(get('/e'))).shown()).toMatchObject({ body: 'é', size: 2 });
  });

  it('shows 1.0 as 1 and joins repeated headers, keeping the last cookie', async () => {
    const record = (await run(get('/one', { postScript: 'quiet' }))).shown()!;
    expect(record.body).toBe('{\n  "a": 1\n}');
    expect(record.logs).toBeUndefined();
    if (transport === hostTransport)
      expect(record.headers).toMatchObject({ 'set-cookie': 'b=2', 'x-multi': 'x, y' });
  });

  it('sends the assembled method and body', async () => {
    const record = (
      await run(
        get('/echo', { method: 'POST', body: { type: 'json', content: '{"u": "{{base}}"} // gone' } }),
      )
    ).shown()!;
    expect(JSON.parse(record.body)).toEqual({ method: 'POST', body: `{"u": "${server.url}"} ` });
  });

  it('ends a slow head with the time-out record', async () => {
    const h = await run(get('/slow-head', { timeout: 1, postScript: 'never' }), []);
    expect(h.shown()).toEqual({
      status: 0,
      statusText: 'Timeout',
      duration: 0,
      headers: {},
      body: 'Request timed out after 1s',
      size: 0,
    });
    expect(await h.history).toEqual(['req-1', h.shown()]);
    if (transport === hostTransport) expect(fakeHost.calls).toContain('fetch_cancel');
  });

  it('waits out a time-out longer than a timer can hold', async () => {
    expect((await run(get('/slow-body?ms=100', { timeout: 30 * 24 * 3600 }))).shown()).toMatchObject({
      status: 200,
      body: 'first last',
    });
  });

  it('does not cut a slow body after a fast head, and times only the head', async () => {
    const record = (await run(get('/slow-body', { timeout: 1 }))).shown()!;
    expect(record).toMatchObject({ status: 200, body: 'first last' });
    expect(record.duration).toBeLessThan(1200);
  });

  it.each(['api.example.com/x', '', '/v7/health', 'ftp://{{base}}'])(
    'refuses the URL %j with a status-0 record and sends nothing',
    async (url) => {
      const before = server.received.length;
      const h = await run(makeRequest({ url, postScript: 'never' }), []);
      expect(h.shown()).toMatchObject({ status: 0, statusText: 'Network Error', duration: 0, size: 0 });
      expect(h.shown()!.body).toMatch(/^Cannot send .*must start with http:\/\/ or https:\/\//);
      expect(await h.history).toEqual(['req-1', h.shown()]);
      expect(server.received.length).toBe(before);
    },
  );

  it('sends nothing while a send is in flight', async () => {
    const h = harness(get('/slow-body?ms=300'), transport);
    if (transport === hostTransport)
      (globalThis as { window?: unknown }).window = { __CORVANE_HOST__: fakeHost.host };
    const before = server.received.length;
    const first = execute(h.deps);
    await execute(h.deps);
    await first;
    expect(server.received.length - before).toBe(1);
  });

  it('keeps the result in its own tab when the user switched tabs', async () => {
    const h = harness(get('/slow-body?ms=300'), transport);
    if (transport === hostTransport)
      (globalThis as { window?: unknown }).window = { __CORVANE_HOST__: fakeHost.host };
    const other = makeRequest({ id: 'req-2' });
    const sending = execute(h.deps);
    h.tabs.set('req-2', null);
    h.state.draftRequest = other;
    await sending;
    expect(h.tabs.get('req-1')).toMatchObject({ status: 200 });
    expect(h.tabs.get('req-2')).toBeNull();
    expect(h.shown()).toBeNull();
  });
});

it('reports a refused connection through the browser as blocked by CORS, through the host as a network error', async () => {
  const closed = await startTestServer(() => {});
  await closed.close();
  const request = makeRequest({ url: closed.url });
  const browser = harness(request, browserTransport);
  await execute(browser.deps);
  expect(browser.shown()).toMatchObject({ status: 0, statusText: 'Blocked by CORS', body: CORS_HINT });
  (globalThis as { window?: unknown }).window = { __CORVANE_HOST__: fakeHost.host };
  const host = harness(request, hostTransport);
  await execute(host.deps);
  delete (globalThis as { window?: unknown }).window;
  expect(host.shown()).toMatchObject({
    status: 0,
    statusText: 'Network Error',
    body: expect.stringContaining('ECONNREFUSED'),
  });
});
