// The engine's messages: each checked against its sender, then answered with an object that
// has `ok`; a failure inside a handler answers its message and changes nothing else.
import { adoptWebAppSession, checkToken, loadProfile, signIn, signOut } from './account';
import type { Recorder } from './recorder';
import { mayDeliver, type SenderKind } from './senders';
import { writeSettings } from './storage';
import { chooseTab } from './tabs';

export type Message = { type?: unknown } & Record<string, unknown>;
export type Reply = { ok: boolean; error?: string };

const text = (value: unknown) => (typeof value === 'string' ? value : '');

type Handler = (message: Message, tabId: number) => Promise<Reply> | Reply;

function handlers(recorder: Recorder): Record<string, Handler> {
  const refresh = recorder.refreshBadge;
  return {
    SIGNIN: (message) => signIn(text(message.loginName).trim(), text(message.password), refresh),
    LOGOUT: () => signOut(refresh),
    AUTO_AUTH_AND_PROFILE: async () => {
      const check = await checkToken();
      return check.ok ? loadProfile(refresh) : check;
    },
    WEBAPP_AUTH_SYNC: (message) => adoptWebAppSession(text(message.token), refresh),
    WEBAPP_THEME: async (message) => {
      const theme = message.theme === 'light' || message.theme === 'dark' ? message.theme : '';
      await writeSettings({ webappTheme: theme });
      return { ok: true };
    },
    GET_ACTIVE_TAB_INFO: async () => ({ ok: true, ...(await chooseTab()) }),
    LOAD_PROFILE: () => loadProfile(refresh),
    START_RECORDING: () => recorder.start(),
    STOP_RECORDING_KEEP_DATA: () => recorder.stopKeep('manual_stop'),
    STOP_RECORDING: () => recorder.stopAndUpload('manual_stop'),
    DISCARD_RECORDING: () => recorder.discard(),
    GET_PREVIEW: () => recorder.preview(),
    EXPORT_JSON: () => recorder.exportJson(),
    CORVANE_FETCH_XHR_SEEN: (message, tabId) => {
      const url = text(message.url);
      if (url) recorder.session.seen.note(url, text(message.method) || 'GET', tabId, Date.now());
      return { ok: true };
    },
  };
}

export function messageRouter(recorder: Recorder, ready: Promise<void>) {
  const table = handlers(recorder);
  return async (message: Message, kind: SenderKind, tabId: number): Promise<Reply> => {
    const type = typeof message?.type === 'string' ? message.type : '';
    const handler = Object.hasOwn(table, type) ? table[type] : undefined;
    if (!handler) return { ok: false, error: 'unknown_message' };
    if (!mayDeliver(kind, type)) return { ok: false, error: 'forbidden_sender' };
    try {
      await ready;
      return await handler(message, tabId);
    } catch (error) {
      return { ok: false, error: error instanceof Error ? error.message : String(error) };
    }
  };
}
