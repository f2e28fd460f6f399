import type { ResponseRecord } from '../workspace/records';
import { BrowserNetworkFailure } from './transport';

export const CORS_HINT =
  'Blocked by the browser’s CORS policy.\n\nThe web version can only call APIs that explicitly allow cross-origin requests. Download the Corvane desktop app to send requests to any API without CORS restrictions.';

function errorText(error: unknown): string {
  let text: string | undefined;
  if (typeof error === 'string') text = error;
  else if (error instanceof Error) text = error.message;
  else if (error !== undefined && error !== null) {
    try {
      text = JSON.stringify(error);
    } catch {
      text = String(error);
    }
  }
  return text ? text : 'Unknown error';
}

const failure = (statusText: string, body: string): ResponseRecord => ({
  status: 0,
  statusText,
  duration: 0,
  headers: {},
  body,
  size: 0,
});

/** What the response area shows when no usable response arrived. */
export function failureRecord(error: unknown, timedOutAfter: number | null): ResponseRecord {
  if (timedOutAfter !== null) return failure('Timeout', `Request timed out after ${timedOutAfter}s`);
  if (error instanceof BrowserNetworkFailure) return failure('Blocked by CORS', CORS_HINT);
  return failure('Network Error', errorText(error));
}
