import { describe, expect, it } from 'vitest';
import { Recorder } from './recorder';
import { messageRouter } from './router';
import { senderKind, type SenderKind } from './senders';
import { readSettings } from './storage';

const EXTENSION = 'chrome-extension://recorder-id';
const tab = { id: 4 } as chrome.tabs.Tab;

describe('message senders', () => {
  it.each<[string, chrome.runtime.MessageSender, SenderKind]>([
    ['the popup', { id: 'recorder-id', url: `${EXTENSION}/src/popup/popup.html` }, 'extension_page'],
    [
      'the web app',
      { id: 'recorder-id', url: 'http://127.0.0.1:8080/api-explorer', tab, frameId: 0 },
      'web_app',
    ],
    [
      'a mock page on its origin',
      { id: 'recorder-id', url: 'http://127.0.0.1:8080/m/abc/x', tab, frameId: 0 },
      'content_script',
    ],
    [
      'a frame in the web app',
      { id: 'recorder-id', url: 'http://127.0.0.1:8080/', tab, frameId: 3 },
      'content_script',
    ],
    ['another site', { id: 'recorder-id', url: 'https://shop.test/', tab, frameId: 0 }, 'content_script'],
    ['another extension', { id: 'other', url: 'chrome-extension://other/x.html' }, 'unknown'],
  ])('%s', (_name, sender, kind) => {
    expect(senderKind(sender, 'recorder-id', EXTENSION)).toBe(kind);
  });
});

describe('message router', () => {
  const route = messageRouter(new Recorder(), Promise.resolve());

  it('lets no page start, stop, upload, read or export a recording, nor sign in', async () => {
    for (const type of [
      'START_RECORDING',
      'STOP_RECORDING',
      'STOP_RECORDING_KEEP_DATA',
      'GET_PREVIEW',
      'EXPORT_JSON',
      'SIGNIN',
      'DISCARD_RECORDING',
    ]) {
      for (const kind of ['content_script', 'web_app', 'unknown'] as const) {
        expect(await route({ type }, kind, 4)).toEqual({ ok: false, error: 'forbidden_sender' });
      }
    }
  });

  it('takes the session only from the web app', async () => {
    expect(await route({ type: 'WEBAPP_AUTH_SYNC', token: 'x' }, 'content_script', 4)).toEqual({
      ok: false,
      error: 'forbidden_sender',
    });
    expect(await route({ type: 'WEBAPP_THEME', theme: 'dark' }, 'content_script', 4)).toMatchObject({
      ok: false,
    });
    expect(await route({ type: 'WEBAPP_THEME', theme: 'dark' }, 'web_app', 4)).toEqual({ ok: true });
    expect((await readSettings()).webappTheme).toBe('dark');
    expect(await route({ type: 'WEBAPP_THEME', theme: 'pink' }, 'web_app', 4)).toEqual({ ok: true });
    expect((await readSettings()).webappTheme).toBe('');
  });

  it('answers the popup and refuses unknown messages', async () => {
    expect(await route({ type: 'GET_PREVIEW' }, 'extension_page', -1)).toEqual({ ok: true, records: [] });
    expect(await route({ type: 'NOPE' }, 'extension_page', -1)).toEqual({
      ok: false,
      error: 'unknown_message',
    });
    expect(await route({ type: 'toString' }, 'extension_page', -1)).toEqual({
      ok: false,
      error: 'unknown_message',
    });
  });

  it('answers a failure inside a handler with its message', async () => {
    // Port 9 (discard) refuses the connection.
    await chrome.storage.local.set({ corvaneApiBaseUrl: 'http://127.0.0.1:9/v7' });
    expect(
      await route({ type: 'SIGNIN', loginName: 'a', password: 'b' }, 'extension_page', -1),
    ).toMatchObject({
      ok: false,
      error: expect.any(String),
    });
  });
});
