import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

/**
 * A small web site for the recorder's tests, answering several host names on one loopback port
 * (Chromium maps them with --host-resolver-rules): shop.test serves a page that loads a style
 * sheet, a script and an image from cdn.test, and whose script makes fetch, XMLHttpRequest,
 * form-encoded and preflighted calls to itself and to api.shop.test; other.test serves a plain
 * page. Every /api/ path answers JSON, with CORS for the shop.
 */
export interface TestSite {
  port: number;
  url(host: string, path?: string): string;
  stop(): Promise<void>;
}

export const SITE_HOST_RULES = 'MAP *.test 127.0.0.1';

const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
);

function shopScript(port: number): string {
  const api = `http://api.shop.test:${port}`;
  return `
window.shop = {
  async calls() {
    document.cookie = 'session=shop-secret; path=/';
    await fetch('${api}/api/items');
    await fetch('/api/orders', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ sku: 'A-1', qty: 2 }) });
    await new Promise((done) => { const x = new XMLHttpRequest(); x.open('GET', '/api/profile'); x.onloadend = done; x.send(); });
    await fetch('${api}/api/items/1', { method: 'PUT', headers: { 'Content-Type': 'application/json', 'X-Shop': 'yes' }, body: '{"qty":3}' });
    await fetch('/api/search', { method: 'POST', body: new URLSearchParams({ q: 'lamp' }) });
  },
  async many(count) {
    for (let i = 0; i < count; i++) await fetch('/api/items?page=' + i);
  },
};`;
}

const SHOP_PAGE = (port: number) => `<!doctype html>
<html><head><title>Shop: "Lamps" | Test</title><link rel="icon" href="data:,"><link rel="stylesheet" href="/style.css"></head>
<body><h1>Shop</h1><img src="http://cdn.test:${port}/logo.png" alt="logo">
<form method="post" action="/api/form"><input name="customer" value="Ada"><button id="order">Order</button></form>
<script src="/app.js"></script></body></html>`;

function answer(request: IncomingMessage, response: ServerResponse, port: number): void {
  const host = (request.headers.host ?? '').split(':')[0];
  const path = new URL(request.url ?? '/', 'http://x').pathname;
  const origin = request.headers.origin;
  if (origin) {
    response.setHeader('Access-Control-Allow-Origin', origin);
    response.setHeader('Access-Control-Allow-Credentials', 'true');
    response.setHeader('Access-Control-Allow-Headers', 'content-type, x-shop');
    response.setHeader('Access-Control-Allow-Methods', 'GET, POST, PUT, DELETE');
  }
  const send = (status: number, type: string, body: string | Buffer) => {
    response.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store' });
    response.end(body);
  };
  if (request.method === 'OPTIONS') return send(204, 'text/plain', '');
  if (path.startsWith('/api/form'))
    return send(
      200,
      'text/html',
      '<!doctype html><title>Ordered</title><link rel="icon" href="data:,"><p>Ordered</p>',
    );
  if (path.startsWith('/api/')) return send(200, 'application/json', JSON.stringify({ ok: true, path }));
  if (host === 'cdn.test' && path === '/logo.png') return send(200, 'image/png', PNG);
  if (host === 'shop.test' && path === '/') return send(200, 'text/html', SHOP_PAGE(port));
  if (host === 'shop.test' && path === '/app.js') return send(200, 'text/javascript', shopScript(port));
  if (host === 'shop.test' && path === '/style.css') return send(200, 'text/css', 'h1 { color: teal; }');
  if (host === 'other.test')
    return send(
      200,
      'text/html',
      '<!doctype html><title>Other</title><link rel="icon" href="data:,"><p>Other site</p>',
    );
  send(404, 'text/plain', 'not found');
}

export async function startTestSite(): Promise<TestSite> {
  let port = 0;
  const server = createServer((request, response) => {
    request.resume();
    request.on('end', () => answer(request, response, port));
  });
  await new Promise<void>((resolveListening) => server.listen(0, '127.0.0.1', resolveListening));
  port = (server.address() as AddressInfo).port;
  return {
    port,
    url: (host, path = '/') => `http://${host}:${port}${path}`,
    stop: () => new Promise((resolveClosed) => server.close(() => resolveClosed())),
  };
}
