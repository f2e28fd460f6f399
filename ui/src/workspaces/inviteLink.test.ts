import { afterEach, describe, expect, it } from 'vitest';
import { initBuildSettings } from '../lib/buildSettings';
import { inviteLink, joinPath, shareByEmailAddress } from './inviteLink';

const settings = (WEB_APP_URL: string) =>
  initBuildSettings({
    API_URL: 'https://api.corvane.test:8443/v7',
    APP_TITLE: 'Corvane',
    APPLICATION_ID: 'ZRWKTM2P-EXAC-7LUQ-BNSV-GOPAXC8RJTMD',
    WEB_APP_URL,
    MODE: 'test',
  });

describe('invite link', () => {
  afterEach(() => delete window.__CORVANE_HOST__);

  it('in a browser starts with the page origin; the id is percent-encoded', () => {
    settings('https://web.corvane.test/app/');
    expect(inviteLink('a b/c?d')).toBe(`${window.location.origin}/join-workspace/a%20b%2Fc%3Fd`);
    expect(joinPath('x#1')).toBe('/join-workspace/x%231');
  });

  it.each([
    ['https://web.corvane.test/app/', 'https://web.corvane.test'],
    ['https://web.corvane.test/', 'https://web.corvane.test'],
    ['https://web.corvane.test:9000', 'https://web.corvane.test:9000'],
    ['', 'https://api.corvane.test:8443'],
  ])('in the desktop program with WEB_APP_URL %j starts with %s', (webAppUrl, origin) => {
    settings(webAppUrl);
    window.__CORVANE_HOST__ = {} as NonNullable<typeof window.__CORVANE_HOST__>;
    expect(inviteLink('inv1')).toBe(`${origin}/join-workspace/inv1`);
  });

  it('shares by e-mail with blanks as %20, never "+"', () => {
    const address = shareByEmailAddress('Hi there & more', 'Join us:', 'https://x.test/join-workspace/a+b');
    expect(address).toBe(
      'mailto:?subject=Hi%20there%20%26%20more&body=Join%20us%3A%20https%3A%2F%2Fx.test%2Fjoin-workspace%2Fa%2Bb',
    );
    expect(address).not.toMatch(/\+/);
  });
});
