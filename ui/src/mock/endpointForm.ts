// The editing state of one endpoint and the fields built from it, for the detail panel and the
// Add Endpoint dialog.
import {
  bodyToText,
  contentTypeOf,
  headersToRows,
  headerText,
  rowsHaveContentType,
  rowsToHeaders,
  textToBody,
  type HeaderRow,
} from './conversions';
import { isOfferedMethod, type EndpointFields, type MockEndpoint } from './model';

export interface EndpointDraft {
  name: string;
  method: string;
  endpoint: string;
  status: string;
  rows: HeaderRow[];
  bodyText: string;
}

/**
 * The stored endpoint as the panel edits it. A method outside the five offered keeps its own
 * name, so saving the endpoint never turns a HEAD into a GET.
 */
export function draftOf(endpoint: MockEndpoint): EndpointDraft {
  return {
    name: endpoint.name,
    method: endpoint.method.trim() === '' ? 'GET' : endpoint.method,
    endpoint: endpoint.endpoint,
    status: String(endpoint.status_code),
    rows: headersToRows(endpoint),
    bodyText: bodyToText(endpoint.body),
  };
}

export const emptyDraft = (): EndpointDraft => ({
  name: '',
  method: 'GET',
  endpoint: '',
  status: '200',
  rows: [{ key: 'Content-Type', value: 'application/json' }],
  bodyText: '{}',
});

/** The name sent: the trimmed name, else the trimmed path. */
const nameOf = (draft: EndpointDraft): string => draft.name.trim() || draft.endpoint.trim();

/** Any number but 0 is sent as typed; the server judges the range and tells why it refuses. */
function panelStatus(text: string): number {
  const status = Number(text.trim());
  return Number.isNaN(status) || status === 0 ? 200 : status;
}

/** The detail panel's fields; undefined when the body is not JSON. */
export function panelFields(draft: EndpointDraft, stored: MockEndpoint): EndpointFields | undefined {
  const body = textToBody(draft.bodyText);
  if (!body.ok) return undefined;
  const headers = rowsToHeaders(draft.rows);
  return {
    name: nameOf(draft),
    method: draft.method,
    endpoint: draft.endpoint.trim(),
    status_code: panelStatus(draft.status),
    content_type: contentTypeOf(headers) ?? (stored.content_type || 'application/json'),
    headers,
    body: body.body,
  };
}

export interface DraftProblems {
  method: boolean;
  endpoint: boolean;
  status: boolean;
  headers: boolean;
  body: boolean;
}

export const NO_PROBLEMS: DraftProblems = {
  method: false,
  endpoint: false,
  status: false,
  headers: false,
  body: false,
};

export type DialogOutcome = { ok: true; fields: EndpointFields } | { ok: false; problems: DraftProblems };

/** The Add Endpoint dialog's checks, all at once so every marked field shows together. */
export function dialogFields(draft: EndpointDraft): DialogOutcome {
  const status = Number(draft.status.trim());
  const body = textToBody(draft.bodyText);
  const problems: DraftProblems = {
    method: !isOfferedMethod(draft.method),
    endpoint: draft.endpoint.trim() === '',
    status: draft.status.trim() === '' || !Number.isInteger(status) || status < 100 || status > 599,
    headers: !rowsHaveContentType(draft.rows),
    body: !body.ok,
  };
  if (Object.values(problems).some(Boolean) || !body.ok) return { ok: false, problems };
  const headers = rowsToHeaders(draft.rows);
  return {
    ok: true,
    fields: {
      name: nameOf(draft),
      method: draft.method,
      endpoint: draft.endpoint.trim(),
      status_code: status,
      content_type: contentTypeOf(headers) ?? 'application/json',
      headers,
      body: body.body,
    },
  };
}

/** A copy of a stored endpoint as the Duplicate entry of its menu sends it. */
export function duplicateFields(endpoint: MockEndpoint): EndpointFields {
  return {
    name: `${endpoint.name || endpoint.endpoint} copy`,
    method: endpoint.method,
    endpoint: endpoint.endpoint,
    status_code: endpoint.status_code,
    content_type: endpoint.content_type,
    headers: Object.fromEntries(
      Object.entries(endpoint.headers).map(([key, value]) => [key, headerText(value)]),
    ),
    ...(endpoint.body !== undefined && { body: endpoint.body }),
  };
}
