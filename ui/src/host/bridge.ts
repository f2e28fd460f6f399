/**
 * The page's side of the desktop bridge.
 *
 * The desktop host injects, by a user script that runs at document start (before any UI
 * script), one object:
 *
 *   window.__CORVANE_HOST__ = {
 *     // JSON messages. Resolves with the operation's JSON result; rejects with an Error (or a
 *     // plain string) whose text is the host's message. Every op is checked against the allow-list.
 *     invoke(op: string, args: object): Promise<unknown>,
 *     // Subscribes to a host event; resolves with the function that unsubscribes.
 *     listen(event: string, handler: (payload: unknown) => void): Promise<() => void>,
 *     // Absolute base URL, ending in "/", of the byte channel: a custom-scheme handler of the
 *     // page's own origin (for example "corvane://app/__bridge__/"), so bytes travel as bytes.
 *     bytesUrl: string,
 *     // The whole response body of a body handle. expectedSize (0 when unknown) is the room
 *     // made for it up front. Rejects with an Error whose text is the host's message.
 *     readBody(rid: number, expectedSize: number): Promise<Uint8Array>,
 *   }
 *
 * Native fetch (request handles and body handles are integers issued by the host):
 *
 *   fetch        POST {bytesUrl}fetch?clientConfig=<encodeURIComponent(JSON)>
 *                  JSON = { method, url, headers: [[name, value], ...], data: boolean }
 *                  The POST body is the request's data bytes when data is true (it may be zero
 *                  bytes long); with data false the request is sent without a body.
 *                  Answers 200 with JSON { "rid": <request handle> }.
 *   fetch_send   invoke('fetch_send', { rid: <request handle> })
 *                  → { status, statusText, url, headers: [[name, value], ...], rid: <body handle> }
 *                  Repeated headers come as separate pairs, in the order received.
 *   fetch_read_body
 *                readBody(<body handle>, expectedSize), once per body; each read is checked
 *                  against the allow-list. For statuses 101, 103, 204, 205 and 304 the body is
 *                  empty.
 *   fetch_cancel       invoke('fetch_cancel', { rid: <request handle> }); the pending fetch_send
 *                      then rejects with the host's cancellation message.
 *   fetch_cancel_body  invoke('fetch_cancel_body', { rid: <body handle> })
 *
 * A byte-channel call that fails answers a non-2xx status with the error message as its
 * text/plain UTF-8 body.
 *
 * Why a function of its own for bodies: WebKitGTK hands a custom-scheme response (or a
 * WebSocket message) to the page in small pieces through its network and web processes, several
 * times slower than curl for large bodies. The desktop program's extension in the web process
 * reads the body from the program over a socket straight into the array the page receives.
 *
 * Other operations: start { config: { ports, response } } → port; cancel { port };
 * open_url { url }; show, unminimize, set_focus {}. Event "oauth://url", payload the URL text.
 */
export interface CorvaneHost {
  invoke(op: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  bytesUrl: string;
  readBody(rid: number, expectedSize: number): Promise<Uint8Array>;
}

declare global {
  interface Window {
    __CORVANE_HOST__?: CorvaneHost;
  }
}

/** The bridge object when the page runs inside the desktop host; tested at each use. */
export function hostBridge(): CorvaneHost | null {
  return (typeof window !== 'undefined' && window.__CORVANE_HOST__) || null;
}

/** Host failures arrive as an Error or as plain text; callers always get an Error with the text. */
export function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  return new Error(typeof reason === 'string' ? reason : (JSON.stringify(reason) ?? String(reason)));
}

export async function invoke<T>(
  host: CorvaneHost,
  op: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  try {
    return (await host.invoke(op, args)) as T;
  } catch (reason) {
    throw asError(reason);
  }
}
