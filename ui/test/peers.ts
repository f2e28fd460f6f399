// Loopback HTTP peers for Node-environment tests.
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface Captured {
  method: string;
  url: string;
  /** Raw header pairs as received, names as written. */
  headers: [string, string][];
  body: Buffer;
}

export interface TestServer {
  url: string;
  received: Captured[];
  close(): Promise<void>;
}

type Handler = (captured: Captured, answer: ServerResponse, incoming: IncomingMessage) => void;

/** A server that records every request whole and answers through the given handler. */
export async function startTestServer(handler: Handler): Promise<TestServer> {
  const received: Captured[] = [];
  const server: Server = createServer((incoming, answer) => {
    const parts: Buffer[] = [];
    incoming.on('data', (part: Buffer) => parts.push(part));
    incoming.on('end', () => {
      const headers: [string, string][] = [];
      for (let i = 0; i < incoming.rawHeaders.length; i += 2)
        headers.push([incoming.rawHeaders[i], incoming.rawHeaders[i + 1]]);
      const captured = {
        method: incoming.method ?? '',
        url: incoming.url ?? '',
        headers,
        body: Buffer.concat(parts),
      };
      received.push(captured);
      handler(captured, answer, incoming);
    });
  });
  await new Promise<void>((ready) => server.listen(0, '127.0.0.1', ready));
  return {
    url: `http://127.0.0.1:${(server.address() as AddressInfo).port}`,
    received,
    close: () =>
      new Promise<void>((done) => {
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}
