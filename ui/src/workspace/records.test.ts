import { describe, expect, it } from 'vitest';
import { copyRecord } from './copy';
import { formFields } from './body';
import { duplicateRequest, newRequest } from './factories';
import { newId, now } from '../lib/identity';
import { sortEnvironments, sortSiblings } from './ordering';
import { defaultUserSet, withUserSetDefaults } from '../api/userSet';
import { fromWireBody, fromWireRequest, toWireBody, toWireRequest } from './wire';

describe('identity', () => {
  it('makes canonical lower-case version-4 UUIDs and 24-character timestamps', () => {
    const ids = new Set(Array.from({ length: 50 }, newId));
    expect(ids.size).toBe(50);
    for (const id of ids)
      expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(now()).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });
});

describe('factories', () => {
  it('gives a new request its defaults', () => {
    const request = newRequest();
    expect(request).toMatchObject({
      collectionId: null,
      folderId: null,
      name: 'New Request',
      method: 'GET',
      url: '',
      auth: null,
      order: 0,
      timeout: null,
    });
    expect(request.body).toEqual({ type: 'none', content: '' });
    expect(request.createdAt).toBe(request.updatedAt);
  });

  it('duplicates deeply with a new id, the copy suffix and the same order and place', () => {
    const source = {
      ...newRequest({ collectionId: 'c', folderId: 'f', order: 3 }),
      headers: [{ key: 'a', value: '1', enabled: true }],
    };
    const copy = duplicateRequest(source);
    expect(copy.id).not.toBe(source.id);
    expect(copy).toMatchObject({ name: 'New Request (copy)', order: 3, collectionId: 'c', folderId: 'f' });
    copy.headers[0].value = '2';
    expect(source.headers[0].value).toBe('1');
  });

  it('copies drop file handles', () => {
    const file = new File(['x'], 'x.txt');
    const request = {
      ...newRequest(),
      body: {
        type: 'form-data' as const,
        content: '',
        formData: [{ key: 'f', value: 'x.txt', enabled: true, type: 'file' as const, fileRef: file }],
      },
    };
    const copy = copyRecord(request);
    expect(copy.body.formData![0]).toEqual({ key: 'f', value: 'x.txt', enabled: true, type: 'file' });
  });
});

describe('ordering', () => {
  it('orders siblings by order, ties by id, missing order as 0', () => {
    const items = [{ id: 'b', order: 1 }, { id: 'a', order: 1 }, { id: 'z' }, { id: 'c', order: 0 }];
    expect(sortSiblings(items).map((i) => i.id)).toEqual(['c', 'z', 'a', 'b']);
  });

  it('orders environments by createdAt, ties by id', () => {
    const t1 = '2024-01-01T00:00:00.000Z';
    const t2 = '2024-01-02T00:00:00.000Z';
    const envs = [
      { id: 'x', createdAt: t2 },
      { id: 'b', createdAt: t1 },
      { id: 'a', createdAt: t1 },
    ];
    expect(sortEnvironments(envs).map((e) => e.id)).toEqual(['a', 'b', 'x']);
  });
});

describe('bodies', () => {
  it.each([
    ['json with empty content', { type: 'json', content: '' }, { type: 'json' }],
    ['text', { type: 'text', content: 'hi' }, { type: 'text', content: 'hi' }],
    ['unknown type', { type: 'graphql', content: 'q' }, { type: 'none', content: 'q' }],
    [
      'form data',
      { type: 'form-data', content: '', formData: [{ key: 'a', value: '1', enabled: true, type: 'file' }] },
      { type: 'form_data', form_data: [{ key: 'a', value: '1', enabled: true }] },
    ],
  ])('sends %s in wire form', (_, body, wire) => {
    expect(toWireBody(body as never)).toEqual(wire);
  });

  it.each([
    ['absent', undefined, { type: 'none', content: '' }],
    ['json without content', { type: 'json' }, { type: 'json', content: '' }],
    ['unrecognised type keeps content', { type: 'xml', content: '<a/>' }, { type: 'none', content: '<a/>' }],
    [
      'form data',
      { type: 'form_data', form_data: [{ key: 'a', value: 'b' }] },
      { type: 'form-data', content: '', formData: [{ key: 'a', value: 'b', enabled: true }] },
    ],
  ])('reads %s from wire form', (_, wire, body) => {
    expect(fromWireBody(wire)).toEqual(body);
  });

  it('reads form fields from older JSON content when formData is empty', () => {
    expect(
      formFields({ type: 'form-data', content: '[{"key":"a","value":"1","enabled":true}]', formData: [] }),
    ).toEqual([{ key: 'a', value: '1', enabled: true }]);
    expect(formFields({ type: 'form-data', content: 'not json' })).toEqual([]);
  });
});

describe('requests on the wire', () => {
  it('fills absent members and round-trips, a file row becoming a text row', () => {
    const local = fromWireRequest({ id: 'r1', name: 'R' }, 'c', null, 2);
    expect(local).toMatchObject({
      id: 'r1',
      method: 'GET',
      url: '',
      headers: [],
      params: [],
      preScript: '',
      postScript: '',
      timeout: null,
      auth: null,
      order: 2,
      collectionId: 'c',
      folderId: null,
    });
    const withFile = {
      ...local,
      body: {
        type: 'form-data' as const,
        content: '',
        formData: [{ key: 'f', value: 'a.png', enabled: true, type: 'file' as const }],
      },
    };
    const back = fromWireRequest(toWireRequest(withFile), 'c', null, 0);
    expect(back.body.formData).toEqual([{ key: 'f', value: 'a.png', enabled: true }]);
  });
});

describe('workspace documents', () => {
  it('fills missing members with their defaults', () => {
    expect(withUserSetDefaults({})).toEqual({
      id: '',
      name: '',
      description: '',
      user: { id: '', login_name: '', email: '', display_name: '', role: '', is_active: true },
      collections: [],
      environments: [],
      active_environment_id: null,
      globals: [],
    });
  });

  it('has a default local document', () => {
    expect(defaultUserSet()).toMatchObject({
      name: 'Local Workspace',
      id: '',
      description: '',
      active_environment_id: null,
      globals: [],
    });
  });
});
