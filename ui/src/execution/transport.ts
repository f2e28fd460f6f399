import type { AssembledBody, FormPart, HeaderList } from './assemble';
import { hostBridge } from '../host/bridge';
import { nativeFetch } from '../host/nativeFetch';

export interface TransportRequest {
  method: string;
  headers: HeaderList;
  body: AssembledBody | null;
  signal: AbortSignal;
}

export interface TransportResponse {
  status: number;
  statusText: string;
  headers: Iterable<[string, string]>;
  bytes(): Promise<Uint8Array>;
}

export type Transport = (url: string, request: TransportRequest) => Promise<TransportResponse>;

/** The browser's single kind of network failure: CORS refusals, unreachable hosts and unacceptable URLs or headers alike. */
export class BrowserNetworkFailure extends Error {}

const utf8 = new TextEncoder();

/**
 * Header values travel as UTF-8 bytes, as curl, wget and the desktop host send them; fetch takes
 * byte strings, so non-ASCII text is handed over as its UTF-8 bytes, one character each.
 */
function headerByteString(value: string): string {
  // eslint-disable-next-line no-control-regex
  if (/^[\x00-\x7f]*$/.test(value)) return value;
  return String.fromCharCode(...utf8.encode(value));
}

/** The form both transports send, so the browser and the desktop host encode it alike. */
function formData(parts: readonly FormPart[]): FormData {
  const form = new FormData();
  for (const part of parts) {
    if (part.kind === 'file') form.append(part.name, part.file, part.fileName);
    else form.append(part.name, part.value);
  }
  return form;
}

function fetchBody(body: AssembledBody | null): BodyInit | undefined {
  if (body === null) return undefined;
  return body.kind === 'text' ? body.text : formData(body.parts);
}

export const browserTransport: Transport = async (url, { method, headers, body, signal }) => {
  let response: Response;
  try {
    const init: RequestInit = {
      method,
      body: fetchBody(body),
      signal,
      headers: headers.map(([name, value]): [string, string] => [name, headerByteString(value)]),
    };
    response = await fetch(url, init);
  } catch (error) {
    if (error instanceof TypeError) throw new BrowserNetworkFailure(error.message);
    throw error;
  }
  return {
    status: response.status,
    statusText: response.statusText,
    headers: response.headers,
    bytes: async () => new Uint8Array(await response.arrayBuffer()),
  };
};

export const hostTransport: Transport = async (url, { method, headers, body, signal }) => {
  const host = hostBridge();
  if (host === null) throw new Error('The desktop host is not available');
  const nativeBody =
    body === null
      ? null
      : body.kind === 'text'
        ? body
        : { kind: 'form' as const, form: formData(body.parts) };
  return nativeFetch(host, url, { method, headers, body: nativeBody, signal });
};

/** The desktop host's fetch inside the desktop program, the browser's fetch otherwise. */
export const chooseTransport = (): Transport => (hostBridge() ? hostTransport : browserTransport);
