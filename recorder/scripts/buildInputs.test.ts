import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildInputs, patternOrigin } from './buildInputs';

describe('build inputs', () => {
  afterEach(() => vi.unstubAllEnvs());

  it('reads the web app variables, the web app defaulting to the API origin', () => {
    vi.stubEnv('VITE_API_URL', 'https://api.corvane.test/v7');
    vi.stubEnv('VITE_WEB_APP_URL', '');
    vi.stubEnv('VITE_RECORDER_AUTH_SYNC_MATCHES', '');
    expect(buildInputs('production')).toMatchObject({
      apiUrl: 'https://api.corvane.test/v7',
      webAppUrl: 'https://api.corvane.test',
      authSyncMatches: ['https://api.corvane.test/*'],
      authSyncOrigins: ['https://api.corvane.test'],
    });
  });

  it('takes the auth sync patterns as a comma-separated list', () => {
    vi.stubEnv('VITE_API_URL', 'https://api.corvane.test/v7');
    vi.stubEnv('VITE_WEB_APP_URL', 'https://app.corvane.test:8443/');
    vi.stubEnv('VITE_RECORDER_AUTH_SYNC_MATCHES', 'https://app.corvane.test:8443/*, http://localhost:5173/*');
    expect(buildInputs('development')).toMatchObject({
      webAppUrl: 'https://app.corvane.test:8443',
      authSyncOrigins: ['https://app.corvane.test:8443', 'http://localhost:5173'],
    });
  });

  it('refuses a pattern that does not name one exact origin', () => {
    expect(() => patternOrigin('https://*.corvane.test/*')).toThrow(/one http\(s\) origin/);
    expect(() => patternOrigin('<all_urls>')).toThrow();
    expect(patternOrigin('http://127.0.0.1:8080/app/*')).toBe('http://127.0.0.1:8080');
  });
});
