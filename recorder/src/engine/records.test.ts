import { describe, expect, it } from 'vitest';
import { dataUrl, decodedBody, exportFile, keptHeaders, recordOf, recordingUpload } from './records';
import { mergeSettings } from './settings';

const completed = {
  requestId: '17',
  method: 'POST',
  url: 'https://api.example.com/items',
  type: 'xmlhttprequest',
  statusCode: 201,
  tabId: 3,
  frameId: 0,
  timeStamp: 1_700_000_000_000,
};

describe('records', () => {
  it('keeps the page headers and drops Cookie and the browser own headers', () => {
    const kept = keptHeaders([
      { name: 'Content-Type', value: 'application/json' },
      { name: 'Authorization', value: 'Bearer x' },
      { name: 'X-Empty' },
      { name: 'Cookie', value: 'session=secret' },
      { name: 'User-Agent', value: 'Chromium' },
      { name: 'Accept-Encoding', value: 'gzip' },
      { name: 'Accept-Language', value: 'en' },
      { name: 'sec-ch-ua', value: '"Chromium"' },
      { name: 'Sec-Fetch-Mode', value: 'cors' },
      { name: 'Origin', value: 'https://a.test' },
      { name: 'Referer', value: 'https://a.test/' },
      { name: 'Host', value: 'api.example.com' },
    ]);
    expect(kept).toEqual([
      { name: 'Content-Type', value: 'application/json' },
      { name: 'Authorization', value: 'Bearer x' },
      { name: 'X-Empty', value: '' },
    ]);
  });

  it('decodes form fields and raw UTF-8 bodies', () => {
    expect(decodedBody({ formData: { a: ['1', '2'] } })).toEqual({
      type: 'formData',
      formData: { a: ['1', '2'] },
    });
    const bytes = new TextEncoder().encode('{"name":"Zoë"}');
    const raw = [{ bytes: bytes.slice(0, 12).buffer }, { bytes: bytes.slice(12).buffer }];
    expect(decodedBody({ raw })).toEqual({ type: 'raw', text: '{"name":"Zoë"}' });
    expect(decodedBody({ raw: [] })).toBeNull();
    expect(decodedBody(undefined)).toBeNull();
  });

  it('builds a record with its session, headers and body', () => {
    expect(recordOf(completed, 'rec_1', [{ name: 'A', value: 'b' }], { type: 'raw', text: 'x' })).toEqual({
      session_id: 'rec_1',
      method: 'POST',
      url: 'https://api.example.com/items',
      type: 'xmlhttprequest',
      status: 201,
      tab_id: 3,
      frame_id: 0,
      request_id: '17',
      timestamp: 1_700_000_000_000,
      source: 'chrome_extension',
      headers: [{ name: 'A', value: 'b' }],
      body: { type: 'raw', text: 'x' },
    });
    expect(recordOf(completed, '', undefined, undefined)).toMatchObject({
      session_id: null,
      headers: [],
      body: null,
    });
  });

  const settings = mergeSettings({
    recordingSessionId: 'rec_5',
    collectionName: '  Shop  ',
    createEnvironment: true,
    hostFilter: 'a.test, *.b.test',
  });
  const records = [recordOf(completed, 'rec_5', [], null)];

  it('uploads the recording with its name, rules, reason and times', () => {
    expect(recordingUpload(settings, records, '', 1_000, 2_000)).toEqual({
      session_id: 'rec_5',
      collection_name: 'Shop',
      create_environment: true,
      host_filter: ['a.test', '*.b.test'],
      reason: 'manual_stop',
      started_at: '1970-01-01T00:00:01.000Z',
      ended_at: '1970-01-01T00:00:02.000Z',
      source: 'chrome_extension',
      records,
    });
    const unnamed = mergeSettings({ recordingSessionId: 'rec_5' });
    expect(recordingUpload(unnamed, [], 'max_records_reached', 0, 0)).toMatchObject({
      collection_name: 'rec_5',
      reason: 'max_records_reached',
      started_at: null,
    });
    expect(recordingUpload(mergeSettings({}), [], '', 0, 0).collection_name).toBe('Recording');
  });

  it('exports the documented members as indented JSON in a data: address', () => {
    const file = exportFile(settings, records, 3_000);
    expect(file.filename).toBe('corvane-recording-3000.json');
    expect(file.text).toContain('\n  "session_id": "rec_5"');
    expect(Object.keys(JSON.parse(file.text))).toEqual([
      'session_id',
      'collection_name',
      'create_environment',
      'host_filter',
      'exported_at',
      'records',
    ]);
    const url = dataUrl(file);
    expect(url.startsWith('data:application/json;base64,')).toBe(true);
    const decoded = new TextDecoder().decode(
      Uint8Array.from(atob(url.split(',')[1]), (c) => c.charCodeAt(0)),
    );
    expect(decoded).toBe(file.text);
  });

  it('refuses an export too large for an address instead of losing it silently', () => {
    expect(() => dataUrl({ filename: 'big.json', text: 'x'.repeat(1_600_000) })).toThrow(/too large/);
  });
});
