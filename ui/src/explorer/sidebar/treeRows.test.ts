import { describe, expect, it } from 'vitest';
import { newCollection, newFolder, newRequest } from '../../workspace/factories';
import { directListOf, folderRequestListOf } from './dropRules';
import { flattenTree } from './treeRows';

describe('the flat tree', () => {
  it('shows a request once while a move has refreshed only its new list', () => {
    const collection = newCollection('C');
    const [from, to] = [newFolder('From', collection.id), newFolder('To', collection.id, 1)];
    const moved = newRequest({ collectionId: collection.id, folderId: to.id, name: 'Moved' });
    const stale = { ...moved, folderId: from.id };
    const lists = new Map([
      [folderRequestListOf(from.id), [stale]],
      [folderRequestListOf(to.id), [moved]],
      [directListOf(collection.id), []],
    ]);
    const { rows } = flattenTree({
      collections: [collection],
      folders: () => [from, to],
      requests: (list) => lists.get(list),
      collapsed: new Set(),
    });
    expect(rows.map((row) => row.key)).toEqual([
      `collection:${collection.id}`,
      `folder:${from.id}`,
      `request:${moved.id}`,
      `folder:${to.id}`,
    ]);
    expect(new Set(rows.map((row) => row.key)).size).toBe(rows.length);
  });
});
