import { describe, expect, it, vi } from 'vitest';
import { apiPeer, envelope } from '../../test/apiPeer';
import { fakeChrome } from '../../test/fakeChrome';
import type { CompletedRequest } from './records';
import { Recorder } from './recorder';
import { readSettings } from './storage';

const peer = apiPeer();
const NOW = new Date(2026, 11, 16, 9, 5).getTime();

function signedInPeer(profile: Record<string, unknown> = {}) {
  peer.answer('/prv_ack', { body: envelope({}) });
  peer.answer('/profile', { body: envelope({ allowed_hosts: ['*'], ...profile }) });
  peer.answer('/send_record', { body: envelope({ collection_id: 'c1' }) });
}

async function startedRecorder(
  settings: Record<string, unknown> = {},
  profile: Record<string, unknown> = {},
) {
  signedInPeer(profile);
  fakeChrome.tabs.list = [
    {
      id: 7,
      active: true,
      url: 'https://shop.example.com/cart',
      title: 'Cart: "mine" | Shop',
      lastAccessed: 1,
    },
  ];
  await chrome.storage.local.set({ token: 'tok', requestCaptureMode: 'all', ...settings });
  const recorder = new Recorder(() => NOW);
  await recorder.restore();
  const started = await recorder.start();
  recorder.settings = await readSettings();
  return { recorder, started };
}

let requestId = 0;
const completed = (overrides: Partial<CompletedRequest> = {}): CompletedRequest => ({
  requestId: String(++requestId),
  method: 'GET',
  url: 'https://shop.example.com/api/items',
  type: 'xmlhttprequest',
  statusCode: 200,
  tabId: 7,
  frameId: 0,
  timeStamp: NOW,
  ...overrides,
});

describe('starting', () => {
  it('stores the session, the tab, its host as the rule and a clean default name', async () => {
    const { started } = await startedRecorder();
    expect(started).toEqual({ ok: true, session_id: `rec_${NOW}`, tab_id: 7 });
    expect(await readSettings()).toMatchObject({
      isRecording: true,
      currentRecordingTabId: 7,
      recordingSessionId: `rec_${NOW}`,
      hostFilter: 'shop.example.com',
      activeTabHost: 'shop.example.com',
      collectionName: 'Cart mine Shop - 20261216-0905',
      recordingStartedAt: NOW,
    });
    expect(fakeChrome.action.state).toMatchObject({ text: 'REC', color: '#d00000' });
  });

  it('caps the user limit by the profile maximum', async () => {
    await startedRecorder({ recordLimit: 500 }, { max_records: 200 });
    expect((await readSettings()).recordLimit).toBe(200);
  });

  it('answers the token check when signed out', async () => {
    const recorder = new Recorder(() => NOW);
    expect(await recorder.start()).toMatchObject({ ok: false, needsLogin: true });
    expect((await readSettings()).isRecording).toBe(false);
  });
});

describe('capturing', () => {
  it('records what passes, with the cached headers and body, and stores each record as captured', async () => {
    const { recorder } = await startedRecorder();
    const request = completed({ method: 'POST' });
    recorder.session.headers.put(request.requestId, [{ name: 'X-Api', value: '1' }], NOW);
    recorder.session.bodies.put(request.requestId, { type: 'raw', text: '{}' }, NOW);
    await recorder.complete(request);
    await recorder.complete(completed({ url: 'https://elsewhere.test/api' }));
    await recorder.session.flush();
    expect(recorder.session.records).toHaveLength(1);
    expect(recorder.session.records[0]).toMatchObject({
      headers: [{ name: 'X-Api', value: '1' }],
      body: { text: '{}' },
    });
    const stored = fakeChrome.storage.local.dump();
    expect(stored).toMatchObject({ recordedCount: 1, lastRecordedUrl: 'https://shop.example.com/api/items' });
    expect(Object.keys(stored).filter((key) => key.startsWith('record:'))).toHaveLength(1);
  });

  it('stores a burst of records in one write, shortly after', async () => {
    const { recorder } = await startedRecorder();
    const set = vi.spyOn(chrome.storage.local, 'set');
    vi.useFakeTimers();
    let writes: number;
    try {
      for (let i = 0; i < 20; i++) await recorder.complete(completed());
      expect(set).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(250);
      writes = set.mock.calls.length;
    } finally {
      vi.useRealTimers();
      set.mockRestore();
    }
    expect(writes).toBe(1);
    const stored = fakeChrome.storage.local.dump();
    expect(Object.keys(stored).filter((key) => key.startsWith('record:'))).toHaveLength(20);
    expect(stored.recordedCount).toBe(20);
  });

  it('survives a restart of the worker', async () => {
    const { recorder } = await startedRecorder();
    for (let i = 0; i < 3; i++) await recorder.complete(completed());
    // The browser stops only a worker that has been idle far longer than the flush delay.
    await recorder.session.flush();
    const restarted = new Recorder(() => NOW);
    await restarted.restore();
    expect(restarted.session.records.map((record) => record.request_id)).toEqual(
      recorder.session.records.map((record) => record.request_id),
    );
    expect(restarted.session.startedAt).toBe(NOW);
    expect((await readSettings()).lastSendResult).toBe('');
  });

  it('says so when fewer records are found than were counted', async () => {
    const { recorder } = await startedRecorder();
    await recorder.complete(completed());
    await recorder.session.flush();
    await chrome.storage.local.set({ recordedCount: 3 });
    const restarted = new Recorder(() => NOW);
    await restarted.restore();
    expect(await readSettings()).toMatchObject({
      recordedCount: 1,
      lastSendResult: 'Only 1 of 3 captured records could be restored.',
    });
  });

  it('keeps the last record of the limit, stops and shows MAX', async () => {
    const { recorder } = await startedRecorder({ recordLimit: 2 });
    for (let i = 0; i < 3; i++) await recorder.complete(completed());
    expect(recorder.session.records).toHaveLength(2);
    expect(await readSettings()).toMatchObject({
      isRecording: false,
      pendingSaveReason: 'max_records_reached',
      recordedCount: 2,
      lastSendResult:
        'Maximum records reached. Recording stopped. Save the captured records or discard them.',
    });
    expect(fakeChrome.action.state).toMatchObject({ text: 'MAX', color: '#f59e0b' });
    expect(fakeChrome.action.popupsOpened).toBe(1);
  });
});

describe('stopping, uploading, discarding and exporting', () => {
  it('stops and keeps the records for the save dialog', async () => {
    const { recorder } = await startedRecorder();
    await recorder.complete(completed());
    expect(await recorder.stopKeep('manual_stop')).toEqual({
      ok: true,
      stopped: true,
      reason: 'manual_stop',
      recorded: 1,
    });
    expect(await readSettings()).toMatchObject({ isRecording: false, pendingSaveReason: 'manual_stop' });
    expect(fakeChrome.action.state.text).toBe('');
  });

  it('uploads the records and forgets them', async () => {
    const { recorder } = await startedRecorder({ createEnvironment: true });
    await recorder.complete(completed());
    await recorder.stopKeep('manual_stop');
    const answer = await recorder.stopAndUpload();
    expect(answer).toMatchObject({ ok: true, sent: 1, message: 'Saved successfully: 1 records' });
    const upload = peer.calls.find((call) => call.path === '/send_record')!;
    expect(upload.headers.authorization).toBe('tok');
    expect(upload.body).toMatchObject({
      create_environment: true,
      reason: 'manual_stop',
      records: [{ status: 200 }],
    });
    expect(recorder.session.records).toEqual([]);
    expect(Object.keys(fakeChrome.storage.local.dump()).some((key) => key.startsWith('record:'))).toBe(false);
    expect(await readSettings()).toMatchObject({ pendingSaveReason: '', recordedCount: 0 });
  });

  it('keeps the records when the upload fails, for another try', async () => {
    const { recorder } = await startedRecorder();
    await recorder.complete(completed());
    peer.answer('/send_record', { status: 413, body: { code: 413, msg: 'Request body too large' } });
    expect(await recorder.stopAndUpload()).toEqual({ ok: false, error: 'HTTP 413' });
    expect(recorder.session.records).toHaveLength(1);
    expect(await readSettings()).toMatchObject({ lastSendResult: 'Send failed: HTTP 413', recordedCount: 1 });
    peer.answer('/send_record', { body: envelope({}) });
    expect(await recorder.stopAndUpload()).toMatchObject({ ok: true, sent: 1 });
  });

  it('sends nothing when nothing was captured', async () => {
    const { recorder } = await startedRecorder();
    expect(await recorder.stopAndUpload()).toEqual({ ok: true, sent: 0 });
    expect((await readSettings()).lastSendResult).toBe('No requests were captured, so nothing was saved.');
    expect(peer.paths()).not.toContain('/send_record');
  });

  it('discards', async () => {
    const { recorder } = await startedRecorder();
    await recorder.complete(completed());
    expect(await recorder.discard()).toEqual({ ok: true });
    expect(recorder.session.records).toEqual([]);
    expect(await readSettings()).toMatchObject({
      isRecording: false,
      recordedCount: 0,
      lastSendResult: 'Discarded',
    });
  });

  it('exports through a data: address with the save-as dialog', async () => {
    const { recorder } = await startedRecorder();
    await recorder.complete(completed());
    expect(await recorder.exportJson()).toEqual({ ok: true });
    expect(fakeChrome.downloads.started).toEqual([
      {
        url: expect.stringMatching(/^data:application\/json;base64,/),
        filename: `corvane-recording-${NOW}.json`,
        saveAs: true,
      },
    ]);
  });
});
