import { ApiError } from '../api/client';
import { isObject } from './model';
import { MockRefusal, NoServerSelected } from './mockApi';

type Translate = (key: string, fallback: string) => string;

/** The server's `msg` of a refused call, when it carries a non-blank one. */
function serverMsg(error: unknown): string | undefined {
  if (!(error instanceof ApiError) || !isObject(error.body)) return undefined;
  const msg = error.body.msg;
  return typeof msg === 'string' && msg.trim() !== '' ? msg : undefined;
}

/**
 * What a failed mock call tells the user: the server's own words when it gave some (a refused
 * header, a status out of range), else the localised default of the operation.
 */
export function failureMessage(error: unknown, t: Translate, fallbackKey: string, fallback: string): string {
  if (error instanceof NoServerSelected) return t('mockServer.noServer', 'Select a mock server first.');
  if (error instanceof MockRefusal && error.serverMessage) return error.serverMessage;
  return serverMsg(error) ?? t(fallbackKey, fallback);
}
