import { asError, invoke, type CorvaneHost } from './bridge';

export type NativeBody = { kind: 'text'; text: string } | { kind: 'form'; form: FormData } | null;

export interface NativeFetchInit {
  method: string;
  headers: [string, string][];
  body: NativeBody;
  signal?: AbortSignal;
}

export interface NativeResponse {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  /** Reads the whole body; reading it a second time fails. */
  bytes(): Promise<Uint8Array>;
}

interface SendResult {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  rid: number;
}

export const CANCELLED = 'Request cancelled';

const NO_BODY = new Set([101, 103, 204, 205, 304]);
/** A larger Content-Length is not taken as a reason to allocate the whole body up front. */
const MAX_PREALLOCATION = 256 * 1024 * 1024;

async function channel(host: CorvaneHost, path: string, init?: RequestInit): Promise<ArrayBuffer> {
  let answer: Response;
  try {
    answer = await fetch(host.bytesUrl + path, init);
  } catch (reason) {
    throw asError(reason);
  }
  if (!answer.ok)
    throw new Error((await answer.text()) || `Host byte channel failed with status ${answer.status}`);
  return answer.arrayBuffer();
}

async function serialise(
  init: NativeFetchInit,
): Promise<{ headers: [string, string][]; data: Uint8Array<ArrayBuffer> | null }> {
  if (init.body === null) return { headers: init.headers, data: null };
  if (init.body.kind === 'text')
    return { headers: init.headers, data: new TextEncoder().encode(init.body.text) };
  // The platform's own multipart encoder, the one the browser's fetch uses for the same form.
  const encoded = new Response(init.body.form);
  const data = new Uint8Array(await encoded.arrayBuffer());
  const contentType = encoded.headers.get('Content-Type') ?? 'multipart/form-data';
  const hasType = init.headers.some(([name]) => name.toLowerCase() === 'content-type');
  return { headers: hasType ? init.headers : [...init.headers, ['Content-Type', contentType]], data };
}

/** The announced body size, when it can be trusted for allocating the body up front. */
function expectedSize(method: string, sent: SendResult): number {
  if (method.toUpperCase() === 'HEAD' || NO_BODY.has(sent.status)) return 0;
  const declared = sent.headers.find(([name]) => name.toLowerCase() === 'content-length')?.[1] ?? '';
  const size = /^\d+$/.test(declared.trim()) ? Number(declared) : 0;
  return size <= MAX_PREALLOCATION ? size : 0;
}

function readBody(
  host: CorvaneHost,
  rid: number,
  expected: number,
  signal: AbortSignal | undefined,
): () => Promise<Uint8Array> {
  let started = false;
  return () => {
    if (started) return Promise.reject(new Error('The body has already been read'));
    started = true;
    const cancelBody = () => void invoke(host, 'fetch_cancel_body', { rid }).catch(() => {});
    if (signal?.aborted) {
      cancelBody();
      return Promise.reject(new Error(CANCELLED));
    }
    return new Promise<Uint8Array>((resolve, reject) => {
      // Firing the signal mid-read cancels the host's body at once; the read then fails as well.
      const onAbort = () => {
        cancelBody();
        reject(new Error(CANCELLED));
      };
      signal?.addEventListener('abort', onAbort, { once: true });
      host
        .readBody(rid, expected)
        .then(resolve, (reason: unknown) => reject(asError(reason)))
        .finally(() => signal?.removeEventListener('abort', onAbort));
    });
  };
}

/** An HTTP request made by the desktop host, outside the browser's cross-origin rules. */
export async function nativeFetch(
  host: CorvaneHost,
  url: string,
  init: NativeFetchInit,
): Promise<NativeResponse> {
  const { signal } = init;
  if (signal?.aborted) throw new Error(CANCELLED);
  const { headers, data } = await serialise(init);
  const clientConfig = JSON.stringify({ method: init.method, url, headers, data: data !== null });
  const created = JSON.parse(
    new TextDecoder().decode(
      await channel(host, `fetch?clientConfig=${encodeURIComponent(clientConfig)}`, {
        method: 'POST',
        body: data ?? undefined,
      }),
    ),
  ) as { rid: number };
  const cancel = () => void invoke(host, 'fetch_cancel', { rid: created.rid }).catch(() => {});
  if (signal?.aborted) cancel();
  signal?.addEventListener('abort', cancel, { once: true });
  let sent: SendResult;
  try {
    sent = await invoke<SendResult>(host, 'fetch_send', { rid: created.rid });
  } finally {
    signal?.removeEventListener('abort', cancel);
  }
  return {
    status: sent.status,
    statusText: sent.statusText,
    url: sent.url,
    headers: sent.headers,
    bytes: readBody(host, sent.rid, expectedSize(init.method, sent), signal),
  };
}
