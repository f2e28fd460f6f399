import { describe, expect, it } from 'vitest';
import { makeRequest, row } from '../../../test/records';
import type { Collection, Environment, Folder } from '../../workspace/records';
import { MAX_RESULTS, quickSearch, type QuickSearchLists } from './quickSearch';

const STAMP = { createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z' };
const collection = (id: string, name: string): Collection => ({
  id,
  name,
  order: 0,
  variables: [],
  ...STAMP,
});
const folder = (id: string, name: string, collectionId: string): Folder => ({
  id,
  name,
  collectionId,
  parentFolderId: null,
  order: 0,
  ...STAMP,
});
const environment = (id: string, name: string, variables: Environment['variables']): Environment => ({
  id,
  name,
  isActive: false,
  variables,
  ...STAMP,
});

const LISTS: QuickSearchLists = {
  collections: [collection('c-shop', 'Shop'), collection('c-users', 'Users API')],
  folders: [folder('f-orders', 'Orders', 'c-shop'), folder('f-lost', 'Lost and found', 'c-gone')],
  requests: [
    makeRequest({
      id: 'r-list',
      name: 'List orders',
      url: 'https://shop.test/orders',
      collectionId: 'c-shop',
      folderId: 'f-orders',
    }),
    makeRequest({
      id: 'r-make',
      name: 'Create order',
      method: 'POST',
      url: 'https://shop.test/orders',
      collectionId: 'c-shop',
      folderId: 'f-orders',
    }),
    makeRequest({ id: 'r-me', name: 'Who am I', url: 'https://users.test/me', collectionId: 'c-users' }),
    makeRequest({
      id: 'r-stray',
      name: 'Stray',
      url: 'https://stray.test/',
      collectionId: 'c-gone',
      folderId: 'f-lost',
    }),
    makeRequest({ id: 'r-loose', name: 'Loose end', method: 'DELETE', url: 'https://loose.test/' }),
  ],
  environments: [
    environment('e-prod', 'Production', [row('host', 'shop.test'), row('token', '')]),
    environment('e-dev', 'Dev', [row('shopHost', 'localhost:8080')]),
  ],
};

/** Each hit as "kind id | label | sublabel", the way the rows read. */
const hits = (query: string) =>
  quickSearch(query, LISTS).map((hit) =>
    [hit.kind, hit.id, hit.label, hit.sublabel ?? hit.variableCount ?? ''].join(' | '),
  );

describe('quickSearch', () => {
  it.each([
    ['an empty query finds nothing', '   ', []],
    [
      'a method finds every request of it, placed "collection › folder", or by collection alone',
      'get',
      [
        'request | r-list | List orders | Shop › Orders',
        'request | r-me | Who am I | Users API',
        'request | r-stray | Stray |  › Lost and found',
      ],
    ],
    [
      'part of a URL shows the URL where the name does not match',
      'users.test/m',
      ['request | r-me | Who am I | https://users.test/me'],
    ],
    ['an uncollected request has an empty place', 'loose', ['request | r-loose | Loose end | ']],
    [
      'collections, then folders, then requests, then environments and their variables, ignoring case',
      'SHOP',
      [
        'collection | c-shop | Shop | ',
        'request | r-list | List orders | https://shop.test/orders',
        'request | r-make | Create order | https://shop.test/orders',
        'env_var | e-prod::host | {{host}} | shop.test — Production',
        'env_var | e-dev::shopHost | {{shopHost}} | localhost:8080 — Dev',
      ],
    ],
    [
      'a folder is placed in its collection; one of a missing collection has an empty sublabel',
      'o',
      expect.arrayContaining(['folder | f-orders | Orders | Shop', 'folder | f-lost | Lost and found | ']),
    ],
    [
      'an environment carries its variable count; a variable with no value shows the environment alone',
      'production',
      ['environment | e-prod | Production | 2'],
    ],
    ['a variable found by its key', 'token', ['env_var | e-prod::token | {{token}} | Production']],
    [
      'a name match keeps the place even when the URL matches too',
      'order',
      expect.arrayContaining(['request | r-list | List orders | Shop › Orders']),
    ],
  ])('%s', (_, query, expected) => {
    expect(hits(query)).toEqual(expected);
  });

  it('carries what the tree needs to reveal a hit', () => {
    expect(quickSearch('list orders', LISTS)[0]).toMatchObject({
      collectionId: 'c-shop',
      folderId: 'f-orders',
      method: 'GET',
    });
    expect(quickSearch('loose', LISTS)[0]).toMatchObject({ collectionId: null, folderId: null });
  });

  it('stops at 50 hits, in order', () => {
    const many: QuickSearchLists = {
      ...LISTS,
      collections: Array.from({ length: 30 }, (_, i) => collection(`c${i}`, `Shop ${i}`)),
      requests: Array.from({ length: 30 }, (_, i) => makeRequest({ id: `r${i}`, name: `Shop call ${i}` })),
    };
    const found = quickSearch('shop', many);
    expect(found).toHaveLength(MAX_RESULTS);
    expect(found.slice(28, 32).map((hit) => hit.id)).toEqual(['c28', 'c29', 'r0', 'r1']);
  });
});
