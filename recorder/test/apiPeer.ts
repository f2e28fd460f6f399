// A loopback HTTP server standing in for the Corvane API in unit tests: each test scripts the
// answers by path and reads back the calls it received.
import { createServer, type IncomingHttpHeaders, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, beforeEach } from 'vitest';

export interface ReceivedCall {
  method: string;
  path: string;
  headers: IncomingHttpHeaders;
  body: unknown;
}

export interface ScriptedAnswer {
  status?: number;
  body?: unknown;
}

export function apiPeer() {
  const peer = {
    baseUrl: '',
    calls: [] as ReceivedCall[],
    answers: new Map<string, ScriptedAnswer | ((call: ReceivedCall) => ScriptedAnswer)>(),
    answer(path: string, answer: ScriptedAnswer | ((call: ReceivedCall) => ScriptedAnswer)) {
      peer.answers.set(path, answer);
    },
    paths: () => peer.calls.map((call) => call.path),
  };
  let server: Server;
  beforeAll(async () => {
    server = createServer((request, response) => {
      let text = '';
      request.on('data', (chunk) => (text += chunk));
      request.on('end', () => {
        const path = (request.url ?? '').replace(/^\/v7/, '');
        const call = {
          method: request.method ?? '',
          path,
          headers: request.headers,
          body: text ? JSON.parse(text) : null,
        };
        peer.calls.push(call);
        const scripted = peer.answers.get(path) ?? { status: 404, body: { code: 404, msg: 'Not found' } };
        const answer = typeof scripted === 'function' ? scripted(call) : scripted;
        response.writeHead(answer.status ?? 200, { 'Content-Type': 'application/json' });
        response.end(JSON.stringify(answer.body ?? { code: 0, msg: 'ok', data: {} }));
      });
    });
    await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
    peer.baseUrl = `http://127.0.0.1:${(server.address() as AddressInfo).port}/v7`;
  });
  beforeEach(async () => {
    peer.calls = [];
    peer.answers.clear();
    await chrome.storage.local.set({ corvaneApiBaseUrl: peer.baseUrl });
  });
  afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));
  return peer;
}

export const envelope = (data: unknown) => ({ code: 0, msg: 'ok', http_code: 200, data });
