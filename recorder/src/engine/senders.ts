// Who may send which message. Control messages come only from the extension's own pages; a web
// page reaches the engine only through the content scripts, and may only report what they are
// there to report.
import { AUTH_SYNC_ORIGINS } from './environment';

export type SenderKind = 'extension_page' | 'content_script' | 'web_app' | 'unknown';

export function senderKind(
  sender: chrome.runtime.MessageSender,
  extensionId: string,
  extensionOrigin: string,
): SenderKind {
  if (sender.id !== extensionId) return 'unknown';
  const url = sender.url ?? '';
  if (url.startsWith(extensionOrigin)) return 'extension_page';
  if (!sender.tab || !/^https?:\/\//i.test(url)) return 'unknown';
  const page = new URL(url);
  // Mock servers answer under /m/ on the web app's own origin; they never speak for it.
  const webApp =
    sender.frameId === 0 && AUTH_SYNC_ORIGINS.includes(page.origin) && !page.pathname.startsWith('/m/');
  return webApp ? 'web_app' : 'content_script';
}

const PAGE_MESSAGES = new Set(['CORVANE_FETCH_XHR_SEEN']);
const WEB_APP_MESSAGES = new Set(['WEBAPP_AUTH_SYNC', 'WEBAPP_THEME', 'CORVANE_FETCH_XHR_SEEN']);

export function mayDeliver(kind: SenderKind, type: string): boolean {
  if (kind === 'extension_page') return !PAGE_MESSAGES.has(type);
  if (kind === 'web_app') return WEB_APP_MESSAGES.has(type);
  if (kind === 'content_script') return PAGE_MESSAGES.has(type);
  return false;
}
