import { describe, expect, it } from 'vitest';
import { normaliseBaseUrl } from './baseUrl';
import { DEFAULT_API_BASE_URL } from './environment';
import { DEFAULT_SETTINGS, mergeSettings } from './settings';

describe('settings', () => {
  it('merges stored values over the defaults and leaves other keys out', () => {
    const merged = mergeSettings({ recordLimit: 7, hostFilter: 'a.test', 'record:0000001': { url: 'x' } });
    expect(merged).toEqual({ ...DEFAULT_SETTINGS, recordLimit: 7, hostFilter: 'a.test' });
  });

  it('falls back to the default API base and normalises a stored one', () => {
    expect(mergeSettings({}).corvaneApiBaseUrl).toBe(DEFAULT_API_BASE_URL);
    expect(mergeSettings({ corvaneApiBaseUrl: ' https://api.test/v7/noop// ' }).corvaneApiBaseUrl).toBe(
      'https://api.test/v7',
    );
  });

  it.each([
    ['https://api.test/v7', 'https://api.test/v7'],
    ['  https://api.test/v7/  ', 'https://api.test/v7'],
    ['https://api.test/v7///', 'https://api.test/v7'],
    ['https://api.test/v7/noop', 'https://api.test/v7'],
    ['https://api.test/v7/noop/', 'https://api.test/v7'],
    ['https://api.test/noop/v7', 'https://api.test/noop/v7'],
  ])('normalises the base URL %j to %j', (raw, normalised) => {
    expect(normaliseBaseUrl(raw)).toBe(normalised);
  });

  it('takes its defaults from the build variables', () => {
    expect(DEFAULT_API_BASE_URL).toMatch(/^https?:\/\/.+\/v7$/);
    expect(DEFAULT_SETTINGS).toMatchObject({
      recordOnlyCurrentTab: true,
      requestCaptureMode: 'xhr_fetch',
      ignoreOptions: true,
    });
  });
});
