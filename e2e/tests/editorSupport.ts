// The request editor's end-to-end support: a loopback HTTP peer that answers the page's sends
// (cross-origin, so it allows every origin) and records what reached it, and the workspace the
// editor tests start from.
import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { type Page } from '@playwright/test';
import { wireRequest } from './explorerSupport';

export interface Received {
  method: string;
  url: string;
  headers: IncomingMessage['headers'];
  body: string;
}

export interface EditorPeer {
  url: string;
  /** Every request that reached the peer, preflights left out, oldest first. */
  received: Received[];
  close(): Promise<void>;
}

const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-headers': '*',
  'access-control-allow-methods': '*',
  'access-control-expose-headers': '*',
};

const ANSWERS: Record<string, [string, string]> = {
  '/xml': ['application/xml', '<?xml version="1.0"?><order id="7"><item>tea</item></order>'],
  '/html': ['text/html', '<!DOCTYPE html><html><body><h1>Peer page</h1></body></html>'],
  '/text': ['text/plain', 'plain words from the peer'],
};

/**
 * Starts the peer on a free loopback port; /echo answers JSON describing the request, /echo-body
 * the request's body as JSON.
 */
export async function startEditorPeer(): Promise<EditorPeer> {
  const received: Received[] = [];
  const server: Server = createServer((request, response) => {
    const chunks: Buffer[] = [];
    request.on('data', (chunk: Buffer) => chunks.push(chunk));
    request.on('end', () => {
      if (request.method === 'OPTIONS') return void response.writeHead(204, CORS).end();
      const body = Buffer.concat(chunks).toString();
      received.push({ method: request.method!, url: request.url!, headers: request.headers, body });
      const path = request.url!.split('?')[0];
      const fixed = ANSWERS[path];
      if (fixed) return void response.writeHead(200, { ...CORS, 'content-type': fixed[0] }).end(fixed[1]);
      if (path === '/echo-body')
        return void response.writeHead(200, { ...CORS, 'content-type': 'application/json' }).end(body);
      response
        .writeHead(200, { ...CORS, 'content-type': 'application/json' })
        .end(JSON.stringify({ method: request.method, url: request.url, n: 42 }));
    });
  });
  await new Promise<void>((ready) => server.listen(0, '127.0.0.1', ready));
  return {
    url: `http://127.0.0.1:${(server.address() as AddressInfo).port}`,
    received,
    async close() {
      server.closeAllConnections();
      await new Promise((done) => server.close(done));
    },
  };
}

/** A collection of requests against the peer, and the active environment naming its address. */
export function editorWorkspace(peerUrl: string) {
  return {
    name: 'Editor',
    collections: [
      {
        id: 'col-peer',
        name: 'Peer',
        auth: null,
        variables: [],
        folders: [],
        requests: [
          { ...wireRequest('req-main', 'Main request', 'GET', ''), order: 0 },
          {
            ...wireRequest('req-views', 'Views', 'GET', '{{base}}/echo'),
            post_script:
              'if (response.json) env.set("seen", String(response.json.n));\nconsole.log("status", response.status);',
            order: 1,
          },
          { ...wireRequest('req-other', 'Other', 'GET', '{{base}}/text'), order: 2 },
        ],
      },
    ],
    environments: [
      { id: 'env-local', name: 'Local', variables: [{ key: 'base', value: peerUrl, enabled: true }] },
    ],
    active_environment_id: 'env-local',
  };
}

/** The variables of one environment in the app's local database. */
export function localEnvironmentVariables(page: Page, id: string) {
  return page.evaluate(
    (environmentId) =>
      new Promise<{ key: string; value: string }[]>((resolveRows, reject) => {
        const open = indexedDB.open('brevanto-api-explorer');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const read = db
            .transaction('environments', 'readonly')
            .objectStore('environments')
            .get(environmentId);
          read.onsuccess = () => {
            db.close();
            resolveRows((read.result?.variables ?? []) as { key: string; value: string }[]);
          };
          read.onerror = () => reject(read.error);
        };
      }),
    id,
  );
}
