import { describe, expect, it } from 'vitest';
import { passesFilters, type ObservedRequest } from './captureFilter';
import { normaliseProfile } from './profile';
import { SeenRequests } from './seenRequests';
import { mergeSettings, type RecorderSettings } from './settings';

const recording = (overrides: Partial<RecorderSettings> = {}) =>
  mergeSettings({
    isRecording: true,
    corvaneApiBaseUrl: 'http://corvane.test:8080/v7',
    currentRecordingTabId: 1,
    requestCaptureMode: 'all',
    ...overrides,
  });

const request = (overrides: Partial<ObservedRequest> = {}): ObservedRequest => ({
  url: 'https://api.example.com/items',
  method: 'GET',
  type: 'xmlhttprequest',
  tabId: 1,
  ...overrides,
});

const passes = (settings: RecorderSettings, observed: ObservedRequest, seen = new SeenRequests()) =>
  passesFilters(observed, settings, seen, 1_000);

describe('capture filters', () => {
  it.each<[string, Partial<RecorderSettings>, Partial<ObservedRequest>, boolean]>([
    ['a plain request', {}, {}, true],
    ['nothing while not recording', { isRecording: false }, {}, false],
    ['no request outside a tab', {}, { tabId: -1 }, false],
    ['not the Corvane API itself', {}, { url: 'http://corvane.test:8080/v7/profile' }, false],
    ['the same host on another port', {}, { url: 'http://corvane.test:9090/v7/profile' }, true],
    ['the same host outside the API path', {}, { url: 'http://corvane.test:8080/m/abc/items' }, true],
    ['no OPTIONS', {}, { method: 'OPTIONS' }, false],
    ['OPTIONS when not ignored', { ignoreOptions: false }, { method: 'OPTIONS' }, true],
    ['a host the user rules name', { hostFilter: 'x.test, *.example.com' }, {}, true],
    ['no host outside the user rules', { hostFilter: 'x.test' }, {}, false],
    [
      'no host outside the profile hosts',
      { profile: normaliseProfile({ allowed_hosts: ['x.test'] }) },
      {},
      false,
    ],
    [
      'a host inside both lists',
      { profile: normaliseProfile({ allowed_hosts: ['*'] }), hostFilter: 'api.example.com' },
      {},
      true,
    ],
    ['no other tab in current-tab mode', {}, { tabId: 2 }, false],
    ['another tab in all-tabs mode', { recordOnlyCurrentTab: false }, { tabId: 2 }, true],
    ['any tab when none was chosen', { currentRecordingTabId: null }, { tabId: 2 }, true],
  ])('%s', (_name, settings, observed, expected) => {
    expect(passes(recording(settings), request(observed))).toBe(expected);
  });
});

describe('capture modes', () => {
  it.each<[string, Partial<ObservedRequest>, boolean]>([
    ['fetch', { type: 'fetch' }, true],
    ['XMLHttpRequest', { type: 'xmlhttprequest' }, true],
    ['an image', { type: 'image', url: 'https://api.example.com/logo' }, false],
    ['a document', { type: 'main_frame' }, false],
    ['"other" not reported by the page', { type: 'other' }, false],
  ])('xhr_fetch: %s', (_name, observed, expected) => {
    expect(passes(recording({ requestCaptureMode: 'xhr_fetch' }), request(observed))).toBe(expected);
  });

  it('xhr_fetch takes a reported "other" request unless it is static content', () => {
    const seen = new SeenRequests();
    seen.note('https://api.example.com/items', 'GET', 1, 900);
    seen.note('https://api.example.com/logo.png', 'GET', 1, 900);
    const settings = recording({ requestCaptureMode: 'xhr_fetch' });
    expect(passes(settings, request({ type: 'other' }), seen)).toBe(true);
    expect(passes(settings, request({ type: 'other', url: 'https://api.example.com/logo.png' }), seen)).toBe(
      false,
    );
  });

  it.each([
    ['https://api.example.com/items', true],
    ['https://api.example.com/items/42?x=a.json', true],
    ['https://api.example.com/v1.2/items', true],
    ['https://api.example.com/', true],
    ['https://api.example.com/app.js', false],
    ['https://api.example.com/report.json', false],
    ['https://api.example.com/archive.tar.gz', false],
    ['https://api.example.com/.env', true],
    ['https://api.example.com/name.verylongextension', true],
  ])('endpoint_url: %s is taken: %j', (url, expected) => {
    for (const mode of ['endpoint_url', 'api', 'unknown']) {
      expect(passes(recording({ requestCaptureMode: mode }), request({ url, type: 'script' }))).toBe(
        expected,
      );
    }
  });

  it('all takes every request', () => {
    expect(passes(recording(), request({ type: 'stylesheet', url: 'https://api.example.com/a.css' }))).toBe(
      true,
    );
  });
});
