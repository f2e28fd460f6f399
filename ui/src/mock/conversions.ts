// The editing forms of an endpoint: header map ⇄ rows, body ⇄ text, and the URLs built from it.
import type { JsonValue, MockEndpoint } from './model';

export interface HeaderRow {
  key: string;
  value: string;
}

const isContentType = (name: string): boolean => name.trim().toLowerCase() === 'content-type';

/** The trimmed value of the first "content-type" member, when it is a non-empty text. */
export function contentTypeOf(headers: Record<string, unknown>): string | undefined {
  const name = Object.keys(headers).find(isContentType);
  const value = name === undefined ? undefined : headers[name];
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined;
}

/** A header value as text; null or missing as the empty text. */
export const headerText = (value: unknown): string =>
  value === null || value === undefined ? '' : typeof value === 'string' ? value : JSON.stringify(value);

/** One row per header; a "Content-Type" row first when the map has no content type. */
export function headersToRows(endpoint: Pick<MockEndpoint, 'headers' | 'content_type'>): HeaderRow[] {
  const rows = Object.entries(endpoint.headers).map(([key, value]) => ({ key, value: headerText(value) }));
  if (contentTypeOf(endpoint.headers) !== undefined) return rows;
  return [{ key: 'Content-Type', value: endpoint.content_type.trim() || 'application/json' }, ...rows];
}

/** Keys trimmed, empty keys skipped, a later row replacing an earlier one of the same key. */
export function rowsToHeaders(rows: readonly HeaderRow[]): Record<string, string> {
  const headers: Record<string, string> = {};
  for (const { key, value } of rows) {
    const name = key.trim();
    if (name !== '') headers[name] = value;
  }
  return headers;
}

/** Whether the rows name a non-blank content type. */
export const rowsHaveContentType = (rows: readonly HeaderRow[]): boolean =>
  contentTypeOf(rowsToHeaders(rows)) !== undefined;

export const isBlankContentTypeRow = (row: HeaderRow): boolean =>
  isContentType(row.key) && row.value.trim() === '';

/** Two-space JSON; no body, or one that cannot be printed, as "{}". */
export function bodyToText(body: JsonValue | undefined): string {
  if (body === undefined) return '{}';
  try {
    return JSON.stringify(body, null, 2) ?? '{}';
  } catch {
    return '{}';
  }
}

export type BodyReading = { ok: true; body: JsonValue } | { ok: false };

/** Strict JSON; an empty text is an empty object. */
export function textToBody(text: string): BodyReading {
  const trimmed = text.trim();
  if (trimmed === '') return { ok: true, body: {} };
  try {
    return { ok: true, body: JSON.parse(trimmed) as JsonValue };
  } catch {
    return { ok: false };
  }
}

const withoutLeadingSlash = (path: string): string => (path.startsWith('/') ? path.slice(1) : path);

/** The base URL and the path with exactly one "/" between them. */
export function mockUrl(baseUrl: string, endpoint: string): string {
  const base = baseUrl.endsWith('/') ? baseUrl.slice(0, -1) : baseUrl;
  return `${base}/${withoutLeadingSlash(endpoint)}`;
}

/** The global variable that holds a server's base URL: "My API!" gives "My_API_url". */
export function mockUrlVariable(serverName: string | undefined): string {
  const stem = (serverName ?? '')
    .trim()
    .replace(/[^A-Za-z0-9_]+/g, '_')
    .replace(/^_+|_+$/g, '');
  return stem === '' ? 'mock_url' : `${stem}_url`;
}

/** The request URL of an endpoint over the variable: "{{My_API_url}}/users/1". */
export const seededUrl = (variable: string, endpoint: string): string =>
  `{{${variable}}}/${withoutLeadingSlash(endpoint)}`;
