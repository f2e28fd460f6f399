import { afterEach, describe, expect, it, vi } from 'vitest';
import { InvalidBuildSettingsError, isDevelopmentBuild, validateBuildSettings } from './buildSettings';

const valid = {
  API_URL: 'http://127.0.0.1:8080/v7',
  APP_TITLE: 'Corvane',
  APPLICATION_ID: 'ZRWKTM2P-EXAC-7LUQ-BNSV-GOPAXC8RJTMD',
  MODE: 'production',
};

describe('build settings', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    ['empty APP_TITLE', { APP_TITLE: '' }, 'APP_TITLE'],
    ['API_URL that is not a URL', { API_URL: 'not a url' }, 'API_URL'],
    ['missing APPLICATION_ID', { APPLICATION_ID: undefined }, 'APPLICATION_ID'],
    ['unknown MODE', { MODE: 'staging' }, 'MODE'],
    ['malformed optional URL', { WEB_APP_URL: 'nope' }, 'WEB_APP_URL'],
  ])('%s fails with the console report', (_name, change, key) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    let error: unknown;
    try {
      validateBuildSettings({ ...valid, ...change });
    } catch (e) {
      error = e;
    }
    expect(error).toBeInstanceOf(InvalidBuildSettingsError);
    expect((error as Error).message).toBe('Invalid environment variables');
    expect((error as InvalidBuildSettingsError).violations.map((v) => v.key)).toEqual([key]);
    expect(log.mock.calls[0][0]).toMatch(new RegExp(`^❌ Invalid environment variables:\\n.*${key}`));
  });

  it('collects every violation at once', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => validateBuildSettings({ MODE: 'x' })).toThrow(
      expect.objectContaining({
        violations: expect.arrayContaining([expect.objectContaining({ key: 'API_URL' })]),
      }),
    );
  });

  it('accepts empty or absent optional URLs', () => {
    const settings = validateBuildSettings({ ...valid, CHROME_EXTENSION_URL: '', WEB_APP_URL: undefined });
    expect(settings.CHROME_EXTENSION_URL).toBe('');
  });

  it.each([
    ['test', true],
    ['development', true],
    ['production', false],
  ])('MODE %s is a development build: %s', (mode, dev) => {
    expect(isDevelopmentBuild(validateBuildSettings({ ...valid, MODE: mode }))).toBe(dev);
  });
});
