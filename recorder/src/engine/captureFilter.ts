// Which requests a running recording keeps: the capture filters and the capture modes.
import { hostAllowed, splitHostRules } from './hostRules';
import type { RecorderSettings } from './settings';
import type { SeenRequests } from './seenRequests';

export interface ObservedRequest {
  url: string;
  method: string;
  type: string;
  tabId: number;
}

const STATIC_TYPES = new Set(['stylesheet', 'image', 'font', 'media', 'script']);
const STATIC_EXTENSIONS =
  /\.(css|js|mjs|map|json|xml|htm|html|png|jpg|jpeg|gif|svg|ico|webp|avif|woff|woff2|ttf|otf|eot|mp4|mp3|wav|pdf|zip|rar|7z|csv|txt)$/;
const FILE_EXTENSION = /.\.[a-z0-9]{1,10}$/i;

function parsed(url: string): URL | null {
  try {
    return new URL(url);
  } catch {
    return null;
  }
}

export function isStaticContent(type: string, url: URL): boolean {
  return STATIC_TYPES.has(type) || STATIC_EXTENSIONS.test(url.pathname.toLowerCase());
}

export function hasFileExtension(url: URL): boolean {
  const lastSegment = url.pathname.split('/').pop() ?? '';
  return FILE_EXTENSION.test(lastSegment);
}

function isCorvaneServer(url: URL, apiBaseUrl: string): boolean {
  const api = parsed(apiBaseUrl);
  return !!api && url.host === api.host && url.pathname.startsWith(api.pathname);
}

export function captureModeAccepts(
  mode: string,
  request: ObservedRequest,
  url: URL,
  seen: SeenRequests,
  now: number,
): boolean {
  if (mode === 'all') return true;
  if (mode === 'xhr_fetch') {
    if (request.type === 'xmlhttprequest' || request.type === 'fetch') return true;
    return (
      request.type === 'other' &&
      !isStaticContent(request.type, url) &&
      seen.reported(request.url, request.method, request.tabId, now)
    );
  }
  return !hasFileExtension(url);
}

/** Filters 1 to 6: everything but the limits. */
export function passesFilters(
  request: ObservedRequest,
  settings: RecorderSettings,
  seen: SeenRequests,
  now: number,
): boolean {
  if (!settings.isRecording || !request.url || request.tabId < 0) return false;
  const url = parsed(request.url);
  if (!url) return false;
  if (isCorvaneServer(url, settings.corvaneApiBaseUrl)) return false;
  if (settings.ignoreOptions !== false && request.method.toUpperCase() === 'OPTIONS') return false;
  const allowedHosts = settings.profile?.allowed_hosts ?? [];
  if (
    !hostAllowed(allowedHosts, url.hostname) ||
    !hostAllowed(splitHostRules(settings.hostFilter), url.hostname)
  )
    return false;
  if (!captureModeAccepts(settings.requestCaptureMode, request, url, seen, now)) return false;
  const recordedTab = settings.currentRecordingTabId;
  return !(settings.recordOnlyCurrentTab && recordedTab !== null && request.tabId !== recordedTab);
}
