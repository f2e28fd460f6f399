// The record of one captured request, and the two forms a recording leaves the extension in:
// the upload to "/send_record" and the export file.
import { splitHostRules } from './hostRules';
import type { RecorderSettings } from './settings';

export interface RecordedHeader {
  name: string;
  value: string;
}

export type RecordedBody =
  { type: 'formData'; formData: Record<string, string[]> } | { type: 'raw'; text: string };

export interface RecordedRequest {
  session_id: string | null;
  method: string;
  url: string;
  type: string;
  status: number;
  tab_id: number;
  frame_id: number;
  request_id: string | null;
  timestamp: number;
  source: 'chrome_extension';
  headers: RecordedHeader[];
  body: RecordedBody | null;
}

// Headers the browser writes itself: they describe this browser and its cookies, not the API
// call, and the cookies are secrets of the user's other sessions. None is uploaded or exported.
const BROWSER_HEADERS = new Set([
  'cookie',
  'host',
  'connection',
  'keep-alive',
  'content-length',
  'user-agent',
  'accept-encoding',
  'accept-language',
  'origin',
  'referer',
  'priority',
  'upgrade-insecure-requests',
  'dnt',
  'te',
]);

export function keptHeaders(headers: chrome.webRequest.HttpHeader[]): RecordedHeader[] {
  return headers
    .filter((header) => {
      const name = header.name.toLowerCase();
      return !BROWSER_HEADERS.has(name) && !name.startsWith('sec-');
    })
    .map((header) => ({ name: header.name, value: header.value ?? '' }));
}

export function decodedBody(
  body: chrome.webRequest.OnBeforeRequestDetails['requestBody'] | null,
): RecordedBody | null {
  if (!body) return null;
  if (body.formData) return { type: 'formData', formData: body.formData as Record<string, string[]> };
  const parts = (body.raw ?? []).filter((part) => part.bytes);
  if (parts.length === 0) return null;
  const decoder = new TextDecoder('utf-8');
  const text = parts.map((part, i) => decoder.decode(part.bytes, { stream: i < parts.length - 1 })).join('');
  return { type: 'raw', text };
}

export interface CompletedRequest {
  requestId: string;
  method: string;
  url: string;
  type: string;
  statusCode: number;
  tabId: number;
  frameId: number;
  timeStamp: number;
}

export function recordOf(
  request: CompletedRequest,
  sessionId: string,
  headers: RecordedHeader[] | undefined,
  body: RecordedBody | null | undefined,
): RecordedRequest {
  return {
    session_id: sessionId || null,
    method: request.method,
    url: request.url,
    type: request.type,
    status: request.statusCode,
    tab_id: request.tabId,
    frame_id: request.frameId,
    request_id: request.requestId || null,
    timestamp: request.timeStamp,
    source: 'chrome_extension',
    headers: headers ?? [],
    body: body ?? null,
  };
}

function collectionName(settings: RecorderSettings): string {
  return settings.collectionName.trim() || settings.recordingSessionId || 'Recording';
}

export function recordingUpload(
  settings: RecorderSettings,
  records: RecordedRequest[],
  reason: string,
  startedAt: number,
  now: number,
) {
  return {
    session_id: settings.recordingSessionId || null,
    collection_name: collectionName(settings),
    create_environment: settings.createEnvironment,
    host_filter: splitHostRules(settings.hostFilter),
    reason: reason || 'manual_stop',
    started_at: startedAt > 0 ? new Date(startedAt).toISOString() : null,
    ended_at: new Date(now).toISOString(),
    source: 'chrome_extension',
    records,
  };
}

export interface ExportFile {
  filename: string;
  text: string;
}

export function exportFile(settings: RecorderSettings, records: RecordedRequest[], now: number): ExportFile {
  const content = {
    session_id: settings.recordingSessionId || null,
    collection_name: collectionName(settings),
    create_environment: settings.createEnvironment,
    host_filter: splitHostRules(settings.hostFilter),
    exported_at: new Date(now).toISOString(),
    records,
  };
  return { filename: `corvane-recording-${now}.json`, text: JSON.stringify(content, null, 2) };
}

// Chrome refuses addresses longer than 2 MiB.
const MAX_URL_LENGTH = 2 * 1024 * 1024;

function base64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

/**
 * A data: address, since the service worker has no object URLs and the popup, which has,
 * closes when the save-as dialog takes the focus.
 */
export function dataUrl(file: ExportFile): string {
  const url = `data:application/json;base64,${base64(new TextEncoder().encode(file.text))}`;
  if (url.length > MAX_URL_LENGTH)
    throw new Error('The recording is too large to export as a file; save it to Corvane instead');
  return url;
}
