// The recorder's server client: the API base from the settings, the Application-Id of the
// build, the access token as stored, and the server's answer envelope.
import { APPLICATION_ID } from './environment';

export class ApiError extends Error {
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
  }
}

export interface ApiCall {
  baseUrl: string;
  path: string;
  method: 'GET' | 'POST';
  token?: string;
  body?: unknown;
}

/** The useful data of an answer: its data.data, else its data, else the answer itself. */
function usefulData(answer: unknown): unknown {
  if (!answer || typeof answer !== 'object' || !('data' in answer)) return answer;
  const data = (answer as { data: unknown }).data;
  if (data && typeof data === 'object' && 'data' in data) return (data as { data: unknown }).data;
  return data;
}

export async function callApi(call: ApiCall): Promise<unknown> {
  const headers: Record<string, string> = {
    'Content-Type': 'application/json',
    'Application-Id': APPLICATION_ID,
    'X-Version': '1.0',
  };
  if (call.token) headers.Authorization = call.token;
  const response = await fetch(`${call.baseUrl}${call.path}`, {
    method: call.method,
    headers,
    body: call.method === 'GET' ? undefined : JSON.stringify(call.body ?? {}),
    credentials: 'omit',
  });
  const text = await response.text();
  let answer: unknown = text;
  try {
    answer = JSON.parse(text);
  } catch {
    // Not JSON: the text itself is the answer.
  }
  if (response.status === 401) throw new ApiError('Unauthorized', 401);
  if (!response.ok) throw new ApiError(`HTTP ${response.status}`, response.status);
  if (answer && typeof answer === 'object' && 'code' in answer) {
    const { code, msg } = answer as { code: unknown; msg?: unknown };
    if (code !== undefined && code !== 0)
      throw new ApiError(typeof msg === 'string' && msg ? msg : 'API error', response.status);
  }
  return usefulData(answer);
}
