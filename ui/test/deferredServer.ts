// A stand-in for the server whose answers the test gives when it chooses, so that it can act
// while a call is still on its way.
import { vi } from 'vitest';
import { TEST_API_URL, fakeServer } from './fakeServer';

export interface HeldCall {
  path: string;
  body: unknown;
  /** Answers with the envelope of `data` and the status (200 by default). */
  answer(data?: Record<string, unknown>, status?: number): void;
}

export function deferredServer() {
  fakeServer({});
  const held: HeldCall[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(
      (input: RequestInfo | URL, init?: RequestInit) =>
        new Promise<Response>((resolve) => {
          held.push({
            path: String(input).slice(TEST_API_URL.length),
            body: typeof init?.body === 'string' ? JSON.parse(init.body) : undefined,
            answer: (data = {}, status = 200) =>
              resolve(
                new Response(
                  JSON.stringify({ code: status < 300 ? 0 : 1, msg: '', http_code: status, data }),
                  {
                    status,
                  },
                ),
              ),
          });
        }),
    ),
  );
  return {
    held,
    paths: () => held.map((call) => call.path),
    /** Waits for the next call to arrive that has not been answered by this helper yet. */
    async next(path: string): Promise<HeldCall> {
      let call: HeldCall | undefined;
      await vi.waitFor(() => {
        call = held.find((c) => c.path === path && !taken.has(c));
        if (!call) throw new Error(`no ${path} call yet`);
      });
      taken.add(call!);
      return call!;
    },
  };
}

const taken = new WeakSet<HeldCall>();
