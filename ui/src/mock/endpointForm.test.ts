import { describe, expect, it } from 'vitest';
import {
  dialogFields,
  draftOf,
  duplicateFields,
  emptyDraft,
  panelFields,
  type EndpointDraft,
} from './endpointForm';
import { toMockEndpoint } from './model';

const stored = toMockEndpoint({
  guid: 'e1',
  name: 'Probe',
  method: 'HEAD',
  endpoint: 'probe',
  status_code: 204,
  content_type: 'text/plain',
  headers: { 'X-A': 'a' },
  body: { ok: true },
});

describe('the detail panel', () => {
  it('keeps a method outside the five offered, so a save sends it unchanged', () => {
    const draft = draftOf(stored);
    expect(draft.method).toBe('HEAD');
    expect(panelFields(draft, stored)?.method).toBe('HEAD');
  });

  it.each([
    ['abc', 200],
    ['0', 200],
    ['', 200],
    ['418', 418],
    ['99', 99],
  ])('sends status text %j as %d (the server judges the range)', (status, code) => {
    expect(panelFields({ ...draftOf(stored), status }, stored)?.status_code).toBe(code);
  });

  it('falls back to the stored content type and the path for the name', () => {
    const draft: EndpointDraft = { ...draftOf(stored), name: ' ', rows: [{ key: 'X-A', value: 'a' }] };
    expect(panelFields(draft, stored)).toMatchObject({
      name: 'probe',
      content_type: 'text/plain',
      headers: { 'X-A': 'a' },
    });
  });

  it('sends nothing for a body that is not JSON', () => {
    expect(panelFields({ ...draftOf(stored), bodyText: '{oops' }, stored)).toBeUndefined();
  });
});

describe('the Add Endpoint dialog', () => {
  const valid = { ...emptyDraft(), endpoint: ' /users/1 ' };
  it.each<[string, Partial<EndpointDraft>, string]>([
    ['an empty path', { endpoint: '  ' }, 'endpoint'],
    ['status 99', { status: '99' }, 'status'],
    ['status 600', { status: '600' }, 'status'],
    ['status 200.5', { status: '200.5' }, 'status'],
    ['an empty status', { status: '' }, 'status'],
    ['no Content-Type', { rows: [{ key: 'X-A', value: '1' }] }, 'headers'],
    ['a blank Content-Type', { rows: [{ key: 'content-type', value: ' ' }] }, 'headers'],
    ['invalid JSON', { bodyText: '{"a": }' }, 'body'],
    ['a method not offered', { method: 'TRACE' }, 'method'],
  ])('refuses %s, marking only that field', (_case, change, field) => {
    const outcome = dialogFields({ ...valid, ...change });
    expect(outcome.ok).toBe(false);
    if (outcome.ok) return;
    expect(
      Object.entries(outcome.problems)
        .filter(([, marked]) => marked)
        .map(([name]) => name),
    ).toEqual([field]);
  });

  it('accepts 100 and 599 and builds the fields', () => {
    expect(dialogFields({ ...valid, status: '100' }).ok).toBe(true);
    expect(dialogFields({ ...valid, status: '599', bodyText: '' })).toEqual({
      ok: true,
      fields: {
        name: '/users/1',
        method: 'GET',
        endpoint: '/users/1',
        status_code: 599,
        content_type: 'application/json',
        headers: { 'Content-Type': 'application/json' },
        body: {},
      },
    });
  });
});

it('duplicates a stored endpoint with " copy", its headers as text and no body when it has none', () => {
  const bare = toMockEndpoint({ endpoint: 'hello', headers: { 'X-N': 5 } });
  expect(duplicateFields(bare)).toEqual({
    name: 'hello copy',
    method: 'GET',
    endpoint: 'hello',
    status_code: 200,
    content_type: 'application/json',
    headers: { 'X-N': '5' },
  });
  expect(duplicateFields(stored)).toMatchObject({ name: 'Probe copy', method: 'HEAD', body: { ok: true } });
});
