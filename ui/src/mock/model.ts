// Mock servers and their endpoints as the screens read them: the server's answers checked by
// hand (a wrong member fails the read like a lost connection) and the endpoint defaults filled.

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

export interface MockServer {
  guid: string;
  name?: string | null;
  is_public?: number | null;
  comments?: string | null;
  created_at?: string | null;
  last_update?: string | null;
  url: string;
}

export interface MockEndpoint {
  guid?: string | null;
  name: string;
  method: string;
  endpoint: string;
  status_code: number;
  headers: Record<string, unknown>;
  body?: JsonValue;
  content_type: string;
  enabled: boolean;
  description?: string | null;
  readonly: boolean;
  url?: string;
  created_at?: string | null;
  last_update?: string | null;
}

/** What the screens read for the selected server. */
export interface MockServerView {
  guid: string;
  url: string;
  name?: string;
  items: MockEndpoint[];
}

/** The endpoint members a save or an update sends. */
export interface EndpointFields {
  name: string;
  method: string;
  endpoint: string;
  status_code: number;
  content_type: string;
  headers: Record<string, string>;
  /** Absent only on a copy of an endpoint that has no body. */
  body?: JsonValue;
}

/** The methods the screens offer, in their order. */
export const MOCK_METHODS = ['GET', 'POST', 'PUT', 'PATCH', 'DELETE'] as const;

export const isOfferedMethod = (method: string): boolean =>
  (MOCK_METHODS as readonly string[]).includes(method);

/** Selection and list identity: the guid, else method and path. */
export const endpointKey = (endpoint: MockEndpoint): string =>
  endpoint.guid || `${endpoint.method}-${endpoint.endpoint}`;

/** Built-in endpoints are shown but never saved or deleted. */
export const isBuiltIn = (endpoint: MockEndpoint): boolean => endpoint.readonly || !endpoint.guid;

/** The name a list shows: the name, else the path. */
export const endpointTitle = (endpoint: MockEndpoint): string => endpoint.name || endpoint.endpoint;

export class ShapeError extends Error {
  constructor(what: string) {
    super(`Unexpected answer: ${what}`);
    this.name = 'ShapeError';
  }
}

export type Fields = Record<string, unknown>;

export const isObject = (value: unknown): value is Fields =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** Reads one optional member: missing (or null where allowed) gives undefined; a wrong type throws. */
function optional<T>(
  record: Fields,
  member: string,
  test: (value: unknown) => value is T,
  what: string,
): T | undefined {
  const value = record[member];
  if (value === undefined) return undefined;
  if (!test(value)) throw new ShapeError(`${member} must be ${what}`);
  return value;
}

const isText = (value: unknown): value is string => typeof value === 'string';
const isTextOrNull = (value: unknown): value is string | null => value === null || typeof value === 'string';
const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const isNumberOrNull = (value: unknown): value is number | null => value === null || isNumber(value);
const isBool = (value: unknown): value is boolean => typeof value === 'boolean';

export const text = (record: Fields, member: string) => optional(record, member, isText, 'a text');
export const textOrNull = (record: Fields, member: string) =>
  optional(record, member, isTextOrNull, 'a text');
export const flag = (record: Fields, member: string) => optional(record, member, isBool, 'a bool');

export function requiredText(record: Fields, member: string): string {
  const value = text(record, member);
  if (value === undefined) throw new ShapeError(`${member} is missing`);
  return value;
}

export function toMockServer(value: unknown): MockServer {
  if (!isObject(value)) throw new ShapeError('a mock server must be an object');
  return {
    guid: requiredText(value, 'guid'),
    name: textOrNull(value, 'name'),
    is_public: optional(value, 'is_public', isNumberOrNull, 'a number'),
    comments: textOrNull(value, 'comments'),
    created_at: textOrNull(value, 'created_at'),
    last_update: textOrNull(value, 'last_update'),
    url: requiredText(value, 'url'),
  };
}

/** An endpoint as read, with the defaults of missing members filled in. */
export function toMockEndpoint(value: unknown): MockEndpoint {
  if (!isObject(value)) throw new ShapeError('an endpoint must be an object');
  const headers = optional(value, 'headers', isObject, 'an object');
  const endpoint: MockEndpoint = {
    guid: textOrNull(value, 'guid'),
    name: textOrNull(value, 'name') ?? '',
    method: text(value, 'method') ?? 'GET',
    endpoint: requiredText(value, 'endpoint'),
    status_code: optional(value, 'status_code', isNumber, 'a number') ?? 200,
    headers: headers ?? {},
    content_type: text(value, 'content_type') ?? 'application/json',
    enabled: flag(value, 'enabled') ?? true,
    description: textOrNull(value, 'description'),
    readonly: flag(value, 'readonly') ?? false,
    url: text(value, 'url'),
    created_at: textOrNull(value, 'created_at'),
    last_update: textOrNull(value, 'last_update'),
  };
  if ('body' in value && value.body !== undefined) endpoint.body = value.body as JsonValue;
  return endpoint;
}

/** The server view of a "/get_mock" detail: the name of the detail, else of its `doc`. */
export function toMockServerView(detail: unknown): MockServerView {
  if (!isObject(detail)) throw new ShapeError('mock must be an object');
  const server = toMockServer(detail);
  const doc = optional(detail, 'doc', isObject, 'an object');
  const items = doc ? optional(doc, 'items', Array.isArray, 'a list') : undefined;
  if (doc) {
    text(doc, 'guid');
    optional(doc, 'user_id', isNumber, 'a number');
  }
  const name = server.name ?? (doc ? textOrNull(doc, 'name') : undefined) ?? undefined;
  return {
    guid: server.guid,
    url: server.url,
    ...(name !== undefined && { name }),
    items: (items ?? []).map(toMockEndpoint),
  };
}
