// A stand-in for the desktop host in tests (Node only): the same object, operations, byte
// channel and body reader as the real host, with Node's HTTP client doing the network work.
import {
  createServer,
  request as httpRequest,
  type ClientRequest,
  type IncomingMessage,
  type Server,
} from 'node:http';
import type { AddressInfo } from 'node:net';
import type { CorvaneHost } from '../src/host/bridge';

const NO_BODY = new Set([101, 103, 204, 205, 304]);

interface PendingRequest {
  config: { method: string; url: string; headers: [string, string][]; data: boolean };
  data: Buffer;
  outgoing?: ClientRequest;
  fail?: (error: Error) => void;
}

interface PendingBody {
  response: IncomingMessage;
  chunks: Buffer[];
  ended: boolean;
  noBody: boolean;
  failure?: string;
  wake?: () => void;
}

export interface FakeHost {
  host: CorvaneHost;
  /** Every operation in the order the page called it. */
  calls: string[];
  close(): Promise<void>;
}

export async function startFakeHost(): Promise<FakeHost> {
  const requests = new Map<number, PendingRequest>();
  const bodies = new Map<number, PendingBody>();
  const calls: string[] = [];
  let nextId = 1;

  // The whole body, as the host's body reader gathers it.
  const readBody = async (rid: number): Promise<Uint8Array> => {
    calls.push('fetch_read_body');
    const body = bodies.get(rid);
    if (!body) throw new Error('Unknown body handle');
    const parts: Buffer[] = [];
    while (!body.noBody) {
      while (body.chunks.length === 0 && !body.ended && !body.failure)
        await new Promise<void>((wake) => (body.wake = wake));
      if (body.failure) throw new Error(body.failure);
      const data = body.chunks.shift();
      if (data === undefined) break;
      parts.push(data);
      body.response.resume();
    }
    bodies.delete(rid);
    return new Uint8Array(Buffer.concat(parts));
  };

  const channel: Server = createServer((incoming, answer) => {
    const url = new URL(incoming.url ?? '/', 'http://fake');
    const op = url.pathname.slice(1);
    calls.push(op);
    const parts: Buffer[] = [];
    incoming.on('data', (part: Buffer) => parts.push(part));
    incoming.on('end', () => {
      void (async () => {
        if (op === 'fetch' && incoming.method === 'POST') {
          const config = JSON.parse(url.searchParams.get('clientConfig') ?? '') as PendingRequest['config'];
          const rid = nextId++;
          requests.set(rid, { config, data: Buffer.concat(parts) });
          answer.writeHead(200, { 'content-type': 'application/json' }).end(JSON.stringify({ rid }));
        } else answer.writeHead(404).end(`Unknown operation ${op}`);
      })();
    });
  });
  await new Promise<void>((ready) => channel.listen(0, '127.0.0.1', ready));
  const port = (channel.address() as AddressInfo).port;

  const send = (rid: number) =>
    new Promise<unknown>((resolve, reject) => {
      const pending = requests.get(rid);
      if (!pending) return reject(new Error('Unknown request handle'));
      pending.fail = reject;
      const headers: Record<string, string> = {};
      for (const [name, value] of pending.config.headers)
        headers[name] = Buffer.from(value, 'utf8').toString('latin1');
      const outgoing = httpRequest(
        pending.config.url,
        { method: pending.config.method, headers },
        (response) => {
          const bodyId = nextId++;
          const body: PendingBody = {
            response,
            chunks: [],
            ended: false,
            noBody: NO_BODY.has(response.statusCode ?? 0),
          };
          response.on('data', (chunk: Buffer) => {
            body.chunks.push(chunk);
            response.pause();
            body.wake?.();
          });
          response.on('end', () => ((body.ended = true), body.wake?.()));
          response.on('error', () => ((body.ended = true), body.wake?.()));
          bodies.set(bodyId, body);
          const pairs: [string, string][] = [];
          for (let i = 0; i < response.rawHeaders.length; i += 2)
            pairs.push([response.rawHeaders[i], response.rawHeaders[i + 1]]);
          resolve({
            status: response.statusCode,
            statusText: response.statusMessage ?? '',
            url: pending.config.url,
            headers: pairs,
            rid: bodyId,
          });
        },
      );
      outgoing.on('error', (error) => reject(error.message));
      pending.outgoing = outgoing;
      outgoing.end(pending.config.data ? pending.data : undefined);
    });

  const host: CorvaneHost = {
    bytesUrl: `http://127.0.0.1:${port}/`,
    readBody,
    async invoke(op, args) {
      calls.push(op);
      const rid = args.rid as number;
      switch (op) {
        case 'fetch_send':
          return send(rid);
        case 'fetch_cancel': {
          const pending = requests.get(rid);
          pending?.outgoing?.destroy();
          // The host's own words for a cancelled send; plain text, as the real bridge rejects.
          pending?.fail?.(new Error('Request cancelled'));
          return null;
        }
        case 'fetch_cancel_body': {
          const body = bodies.get(rid);
          body?.response.destroy();
          if (body) body.failure = 'Request cancelled';
          body?.wake?.();
          return null;
        }
        default:
          throw `Operation ${op} is not allowed`;
      }
    },
    async listen() {
      return () => {};
    },
  };

  return {
    host,
    calls,
    close: () =>
      new Promise<void>((done) => {
        for (const body of bodies.values()) body.response.destroy();
        channel.closeAllConnections();
        channel.close(() => done());
      }),
  };
}
