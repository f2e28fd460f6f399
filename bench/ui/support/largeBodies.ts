// A loopback peer answering large JSON, XML and text bodies with CORS, for the response benches.
// Every body starts with a marker of its own (fixed width, so a body is made once per size and
// only the marker is written into each copy); a bench asks which marker the next answer carries
// and waits for that text on screen.
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";

export type BodyKind = "json" | "xml" | "text";

const MARKER_PREFIX = "corvane-bench-";
const MARKER_WIDTH = 8;
const CONTENT_TYPES: Record<BodyKind, string> = {
  json: "application/json",
  xml: "application/xml",
  text: "text/plain; charset=utf-8",
};
const PLACEHOLDER = MARKER_PREFIX + "0".repeat(MARKER_WIDTH);

function parts(kind: BodyKind): {
  head: string;
  item: (n: number) => string;
  tail: string;
} {
  switch (kind) {
    case "json":
      return {
        head: `{"marker":"${PLACEHOLDER}","items":[`,
        item: (n) =>
          `${n ? "," : ""}{"id":${n},"name":"item ${n}","active":${n % 2 === 0},"score":${n}.5,"tags":["a","b"],"owner":null}`,
        tail: "]}",
      };
    case "xml":
      return {
        head: `<?xml version="1.0" encoding="UTF-8"?>\n<items marker="${PLACEHOLDER}">\n`,
        item: (n) =>
          `  <item id="${n}" active="${n % 2 === 0}"><name>item ${n}</name><score>${n}.5</score></item>\n`,
        tail: "</items>\n",
      };
    case "text":
      return {
        head: `${PLACEHOLDER}\n`,
        item: (n) => `line ${n}: the quick brown fox jumps over the lazy dog\n`,
        tail: "",
      };
  }
}

/** A body of the kind of at least `bytes` bytes (ASCII), with the placeholder marker. */
export function makeBody(kind: BodyKind, bytes: number): Buffer {
  const { head, item, tail } = parts(kind);
  const pieces = [head];
  let size = head.length + tail.length;
  for (let n = 0; size < bytes; n++) {
    const next = item(n);
    pieces.push(next);
    size += next.length;
  }
  pieces.push(tail);
  return Buffer.from(pieces.join(""), "latin1");
}

export interface BodyPeer {
  origin: string;
  /** The address of a body: /json?bytes=N and so on. */
  url(kind: BodyKind, bytes: number): string;
  /** The marker the next answer will carry. */
  nextMarker(): string;
  /** The markers of the next `count` answers, in order. */
  nextMarkers(count: number): string[];
  stop(): Promise<void>;
}

export async function startBodyPeer(): Promise<BodyPeer> {
  const made = new Map<string, Buffer>();
  let answered = 0;
  const markerOf = (n: number) =>
    MARKER_PREFIX + String(n).padStart(MARKER_WIDTH, "0");
  const server: Server = createServer((request, response) => {
    const address = new URL(request.url ?? "/", "http://peer");
    const kind = address.pathname.slice(1) as BodyKind;
    const bytes = Number(address.searchParams.get("bytes"));
    if (!(kind in CONTENT_TYPES) || !Number.isFinite(bytes)) {
      response.writeHead(404).end();
      return;
    }
    const key = `${kind}:${bytes}`;
    if (!made.has(key)) made.set(key, makeBody(kind, bytes));
    const body = Buffer.from(made.get(key)!);
    const at = body.indexOf(PLACEHOLDER, 0, "latin1");
    body.write(markerOf(++answered), at, "latin1");
    response.writeHead(200, {
      "content-type": CONTENT_TYPES[kind],
      "content-length": body.length,
      "access-control-allow-origin": "*",
      // Without it a cross-origin entry of the page's resource timing has no response start.
      "timing-allow-origin": "*",
      "cache-control": "no-store",
    });
    response.end(body);
  });
  await new Promise<void>((ready) => server.listen(0, "127.0.0.1", ready));
  const origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  return {
    origin,
    url: (kind, bytes) => `${origin}/${kind}?bytes=${bytes}`,
    nextMarker: () => markerOf(answered + 1),
    nextMarkers: (count) =>
      Array.from({ length: count }, (_, n) => markerOf(answered + 1 + n)),
    stop: () => new Promise((done) => server.close(() => done())),
  };
}
