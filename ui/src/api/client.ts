// The one channel to the Corvane server. Calls go through the page's own fetch without
// credentials; the access token is read afresh for every call so that a call started after
// sign-in carries the new token and one started after sign-out carries none.
import { buildSettings } from '../lib/buildSettings';
import { ACCESS_TOKEN_KEY, local } from '../lib/storage';

export interface ApiEnvelope<D = Record<string, unknown>> {
  code: number;
  msg: string;
  http_code: number;
  data: D;
}

export interface CallOptions {
  headers?: Record<string, string>;
  /** A 401 still forgets the access token, but the window stays where it is. */
  skipAuthRedirect?: boolean;
  /** Any 2xx answer is success and its body is not read (for calls whose answer carries nothing). */
  ignoreAnswerBody?: boolean;
}

/**
 * A failed call: `status` is 0 when no answer arrived; `body` is the parsed answer if any, or its
 * raw text when it is not JSON (a proxy's error page, a plain-text refusal).
 */
export class ApiError extends Error {
  constructor(
    message: string,
    readonly status: number,
    readonly body?: unknown,
  ) {
    super(message);
    this.name = 'ApiError';
  }
}

export interface ApiClientConfig {
  baseUrl: string;
  applicationId: string;
  fetch?: typeof fetch;
  /** Where a refused sign-in sends the whole window. */
  goToLogin?: () => void;
}

function reloadAtLogin(): void {
  window.location.assign(`${window.location.origin}/#/login`);
}

async function parseJson(response: Response): Promise<unknown> {
  const text = await response.text();
  return text === '' ? undefined : JSON.parse(text);
}

/** A failed answer's body: parsed when it is JSON, else its text; undefined when empty or unreadable. */
async function failureBody(response: Response): Promise<unknown> {
  const text = await response.text().catch(() => '');
  if (text === '') return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

export class ApiClient {
  constructor(private readonly config: ApiClientConfig) {}

  get<T = ApiEnvelope>(path: string, options: CallOptions = {}): Promise<T> {
    return this.request<T>('GET', path, undefined, options);
  }

  post<T = ApiEnvelope>(path: string, body: unknown = {}, options: CallOptions = {}): Promise<T> {
    return this.request<T>('POST', path, body, options);
  }

  async request<T>(method: 'GET' | 'POST', path: string, body: unknown, options: CallOptions): Promise<T> {
    const headers = new Headers(options.headers);
    headers.set('Application-Id', this.config.applicationId);
    const token = local.read(ACCESS_TOKEN_KEY);
    if (!headers.has('Authorization') && token) headers.set('Authorization', `Bearer ${token}`);

    let payload: BodyInit | undefined;
    if (method !== 'GET' && body !== undefined) {
      if (body instanceof FormData) {
        payload = body; // fetch adds the multipart type with its boundary
      } else {
        headers.set('Content-Type', 'application/json');
        payload = JSON.stringify(body);
      }
    }

    const send = this.config.fetch ?? fetch;
    let response: Response;
    try {
      response = await send(this.config.baseUrl + path, {
        method,
        headers,
        body: payload,
        credentials: 'omit',
      });
    } catch (error) {
      throw new ApiError(`${path} failed: ${(error as Error).message}`, 0);
    }

    if (response.ok) {
      if (options.ignoreAnswerBody) return undefined as T;
      try {
        return (await parseJson(response)) as T;
      } catch {
        throw new ApiError(`${path} answered with malformed JSON`, response.status);
      }
    }

    const answer = await failureBody(response);
    if (response.status === 401) {
      local.remove(ACCESS_TOKEN_KEY);
      if (!options.skipAuthRedirect) (this.config.goToLogin ?? reloadAtLogin)();
    }
    throw new ApiError(`${path} failed with status ${response.status}`, response.status, answer);
  }
}

let shared: ApiClient | null = null;

/** The program's client, configured from the validated build settings. */
export function apiClient(): ApiClient {
  if (!shared) {
    const settings = buildSettings();
    shared = new ApiClient({ baseUrl: settings.API_URL, applicationId: settings.APPLICATION_ID });
  }
  return shared;
}
