import { formFields } from '../workspace/body';
import type { ApiRequest, KeyValueRow } from '../workspace/records';
import { stripJsonComments } from '../lib/jsonText';
import { activeRows } from './variables';

export type Substitute = (text: string) => string;

/** What applies to every send besides the request itself (kept on this machine, not in the workspace). */
export interface SendSettings {
  globalHeaders: readonly KeyValueRow[];
  /** Seconds, or null for none. */
  globalTimeout: number | null;
}

export type FormPart =
  | { kind: 'text'; name: string; value: string }
  | { kind: 'file'; name: string; file: File; fileName: string };

export type AssembledBody = { kind: 'text'; text: string } | { kind: 'form'; parts: FormPart[] };

/** Header names compared without regard to case; a later setting keeps the first one's position. */
export type HeaderList = [name: string, value: string][];

export interface AssembledRequest {
  method: string;
  url: string;
  headers: HeaderList;
  body: AssembledBody | null;
  /** Seconds, or null for no time-out. */
  timeout: number | null;
}

export function buildUrl(request: Pick<ApiRequest, 'url' | 'params'>, substitute: Substitute): string {
  const url = request.url.trim();
  const params = activeRows(request.params);
  if (params.length === 0) return substitute(url);
  const question = url.indexOf('?');
  const base = substitute(question < 0 ? url : url.slice(0, question));
  // application/x-www-form-urlencoded, as forms send their fields.
  const query = new URLSearchParams(params.map((row) => [substitute(row.key), substitute(row.value)]));
  return `${base}?${query}`;
}

function findHeader(headers: HeaderList, name: string): number {
  const lower = name.toLowerCase();
  return headers.findIndex(([existing]) => existing.toLowerCase() === lower);
}

function setHeader(headers: HeaderList, name: string, value: string): void {
  const index = findHeader(headers, name);
  if (index < 0) headers.push([name, value]);
  else headers[index] = [name, value];
}

function mergeHeaders(rowLists: readonly (readonly KeyValueRow[])[], substitute: Substitute): HeaderList {
  const headers: HeaderList = [];
  for (const rows of rowLists)
    for (const row of activeRows(rows)) setHeader(headers, substitute(row.key), substitute(row.value));
  return headers;
}

function addContentType(headers: HeaderList, type: string): void {
  if (findHeader(headers, 'Content-Type') < 0) headers.push(['Content-Type', type]);
}

function formPart(row: KeyValueRow, substitute: Substitute): FormPart[] {
  if (row.type !== 'file') return [{ kind: 'text', name: substitute(row.key), value: substitute(row.value) }];
  // A file row whose file is no longer held (copies and reloads drop it) sends nothing: its value
  // is only the old file's name, and sending that as text would pass it off as the file.
  if (!row.fileRef) return [];
  return [{ kind: 'file', name: substitute(row.key), file: row.fileRef, fileName: row.fileRef.name }];
}

function formParts(rows: readonly KeyValueRow[], substitute: Substitute): FormPart[] {
  return activeRows(rows).flatMap((row) => formPart(row, substitute));
}

/** Whether a body goes out at all: a GET never carries one, whatever its body type. */
export const sendsBody = (request: Pick<ApiRequest, 'method' | 'body'>): boolean =>
  request.method !== 'GET' && request.body.type !== 'none';

function assembleBody(
  request: ApiRequest,
  headers: HeaderList,
  substitute: Substitute,
): AssembledBody | null {
  if (!sendsBody(request)) return null;
  switch (request.body.type) {
    case 'json':
      addContentType(headers, 'application/json');
      return { kind: 'text', text: stripJsonComments(substitute(request.body.content)) };
    case 'text':
      addContentType(headers, 'text/plain');
      return { kind: 'text', text: substitute(request.body.content) };
    case 'form-data': {
      // With no usable rows nothing is sent, as the exported commands do.
      const parts = formParts(formFields(request.body), substitute);
      return parts.length === 0 ? null : { kind: 'form', parts };
    }
    default:
      return null;
  }
}

/** The request's own time-out, else the global one; none or not above 0 means no time-out. */
function effectiveTimeout(request: Pick<ApiRequest, 'timeout'>, globalTimeout: number | null): number | null {
  const seconds = request.timeout ?? globalTimeout;
  return seconds !== null && seconds > 0 ? seconds : null;
}

export function assemble(
  request: ApiRequest,
  substitute: Substitute,
  { globalHeaders, globalTimeout }: SendSettings,
): AssembledRequest {
  const headers = mergeHeaders([globalHeaders, request.headers], substitute);
  const body = assembleBody(request, headers, substitute);
  return {
    method: request.method,
    url: buildUrl(request, substitute),
    headers,
    body,
    timeout: effectiveTimeout(request, globalTimeout),
  };
}
