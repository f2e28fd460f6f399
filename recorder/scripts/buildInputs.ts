// The recorder's build variables. They are the web app's (ui/.env gives the local defaults,
// the environment and ui/.env.local override them) plus the auth-sync match patterns.
import { loadEnv } from 'vite';
import { resolve } from 'node:path';

export const UI_DIR = resolve(import.meta.dirname, '..', '..', 'ui');

export interface BuildInputs {
  apiUrl: string;
  webAppUrl: string;
  applicationId: string;
  /** Match patterns of the pages the auth-sync script runs on. */
  authSyncMatches: string[];
  /** The exact origins of those patterns, checked again at run time. */
  authSyncOrigins: string[];
}

// A pattern must name one exact origin: the session is taken only from the web app itself.
export function patternOrigin(pattern: string): string {
  const match = /^(https?):\/\/([^/*]+)\/.*$/.exec(pattern);
  if (!match)
    throw new Error(`VITE_RECORDER_AUTH_SYNC_MATCHES: "${pattern}" does not name one http(s) origin`);
  return new URL(`${match[1]}://${match[2]}`).origin;
}

export function buildInputs(mode: string): BuildInputs {
  const env = loadEnv(mode, UI_DIR, 'VITE_');
  const apiUrl = env.VITE_API_URL ?? '';
  if (!/^https?:\/\//.test(apiUrl)) throw new Error(`VITE_API_URL must be an http(s) URL, got "${apiUrl}"`);
  const webAppUrl = (env.VITE_WEB_APP_URL || new URL(apiUrl).origin).replace(/\/+$/, '');
  const matchesText = env.VITE_RECORDER_AUTH_SYNC_MATCHES || `${new URL(webAppUrl).origin}/*`;
  const authSyncMatches = matchesText
    .split(',')
    .map((pattern) => pattern.trim())
    .filter(Boolean);
  return {
    apiUrl,
    webAppUrl,
    applicationId: env.VITE_APPLICATION_ID ?? '',
    authSyncMatches,
    authSyncOrigins: authSyncMatches.map(patternOrigin),
  };
}
