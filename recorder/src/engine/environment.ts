// The build's environment: the vite mode picks "prod" or "dev", and the build variables (the
// web app's, read from ui/.env and the process environment) give its addresses.
import { normaliseBaseUrl } from './baseUrl';

export interface RecorderEnvironment {
  name: 'Development' | 'Production';
  apiBaseUrl: string;
  webAppUrl: string;
}

export const CORVANE_ENV: 'dev' | 'prod' = import.meta.env.MODE === 'production' ? 'prod' : 'dev';

const apiBaseUrl = normaliseBaseUrl(import.meta.env.VITE_API_URL ?? '');

// The server serves the web app, so without its own address the web app is the API's origin.
const webAppUrl = (import.meta.env.VITE_WEB_APP_URL || new URL(apiBaseUrl).origin).replace(/\/+$/, '');

export const ENVIRONMENT: RecorderEnvironment = {
  name: CORVANE_ENV === 'prod' ? 'Production' : 'Development',
  apiBaseUrl,
  webAppUrl,
};

export const DEFAULT_API_BASE_URL = ENVIRONMENT.apiBaseUrl;
export const DEFAULT_WEB_APP_URL = ENVIRONMENT.webAppUrl;
export const APPLICATION_ID: string = import.meta.env.VITE_APPLICATION_ID ?? '';

/** Origins whose pages may report the web app's session: those of the auth-sync match patterns. */
export const AUTH_SYNC_ORIGINS: readonly string[] = JSON.parse(__CORVANE_AUTH_SYNC_ORIGINS__) as string[];
