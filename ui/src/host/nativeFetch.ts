import { asError, invoke, type CorvaneHost } from './bridge';
import { concat } from './bytes';
import { encodeMultipart, type MultipartPart } from './multipart';

export type NativeBody = { kind: 'text'; text: string } | { kind: 'form'; parts: MultipartPart[] } | null;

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

const END_OF_BODY = 1;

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
  const { bytes, contentType } = await encodeMultipart(init.body.parts);
  const hasType = init.headers.some(([name]) => name.toLowerCase() === 'content-type');
  return { headers: hasType ? init.headers : [...init.headers, ['Content-Type', contentType]], data: bytes };
}

function readBody(
  host: CorvaneHost,
  rid: number,
  signal: AbortSignal | undefined,
): () => Promise<Uint8Array> {
  let started = false;
  return async () => {
    if (started) throw new Error('The body has already been read');
    started = true;
    // Firing the signal mid-read cancels the host's body at once instead of after the next chunk.
    let onAbort = () => {};
    const aborted = new Promise<never>((_, reject) => {
      onAbort = () => {
        void invoke(host, 'fetch_cancel_body', { rid }).catch(() => {});
        reject(new Error(CANCELLED));
      };
    });
    if (signal?.aborted) onAbort();
    signal?.addEventListener('abort', onAbort, { once: true });
    try {
      const chunks: Uint8Array[] = [];
      for (;;) {
        const chunk = new Uint8Array(
          await Promise.race([channel(host, `fetch_read_body?rid=${rid}`), aborted]),
        );
        if (chunk.length === 0) throw new Error('Host sent an empty body chunk');
        if (chunk[chunk.length - 1] === END_OF_BODY) return concat(chunks);
        chunks.push(chunk.subarray(0, chunk.length - 1));
      }
    } finally {
      signal?.removeEventListener('abort', onAbort);
      aborted.catch(() => {});
    }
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
    bytes: readBody(host, sent.rid, signal),
  };
}
