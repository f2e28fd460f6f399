// A stand-in for the server in unit tests: answers per path and records every call.
import { vi } from 'vitest';
import { initBuildSettings } from '../src/lib/buildSettings';

export interface RecordedCall {
  path: string;
  method: string;
  headers: Headers;
  body: unknown;
}

export type Answer = { status?: number; body?: unknown } | (() => never);

export const TEST_API_URL = 'http://api.test/v7';
export const TEST_APPLICATION_ID = 'ZRWKTM2P-EXAC-7LUQ-BNSV-GOPAXC8RJTMD';

export function envelope(data: Record<string, unknown> = {}, status = 200) {
  return { status, body: { code: status < 300 ? 0 : 1, msg: '', http_code: status, data } };
}

/** Installs the fake as the page's fetch; unknown paths answer 404. */
export function fakeServer(answers: Record<string, Answer | Answer[]>) {
  initBuildSettings({
    API_URL: TEST_API_URL,
    APP_TITLE: 'Corvane',
    APPLICATION_ID: TEST_APPLICATION_ID,
    MODE: 'test',
  });
  const calls: RecordedCall[] = [];
  const fetchMock = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    const path = String(input).slice(TEST_API_URL.length);
    const body = typeof init?.body === 'string' ? JSON.parse(init.body) : init?.body;
    calls.push({ path, method: init?.method ?? 'GET', headers: new Headers(init?.headers), body });
    const planned = answers[path];
    const answer = Array.isArray(planned) ? planned.shift() : planned;
    if (typeof answer === 'function') return answer();
    const status = answer?.status ?? 404;
    return new Response(answer?.body === undefined ? '' : JSON.stringify(answer.body), { status });
  });
  vi.stubGlobal('fetch', fetchMock);
  return { calls, paths: () => calls.map((c) => c.path) };
}
