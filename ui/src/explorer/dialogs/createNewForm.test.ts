import { describe, expect, it } from 'vitest';
import { checkCreateNew, EMPTY_FIELDS, type CreateNewFields } from './createNewForm';
import type { CreateNewTab } from './createNewDialogStore';

const fields = (change: Partial<CreateNewFields>): CreateNewFields => ({ ...EMPTY_FIELDS, ...change });

describe('checkCreateNew', () => {
  it.each<[string, CreateNewTab, Partial<CreateNewFields>, ReturnType<typeof checkCreateNew>]>([
    ['an empty collection name', 'collection', {}, { valid: false, invalid: { name: true } }],
    ['a blank collection name', 'collection', { name: ' \t ' }, { valid: false, invalid: { name: true } }],
    [
      'a blank request name',
      'request',
      { name: '   ', collectionId: 'c1' },
      { valid: false, invalid: { name: true } },
    ],
    [
      'a folder without collection',
      'folder',
      { name: 'F' },
      { valid: false, invalid: { collectionId: true } },
    ],
    [
      'a blank folder name without collection',
      'folder',
      { name: ' ' },
      { valid: false, invalid: { name: true, collectionId: true } },
    ],
    [
      'a collection',
      'collection',
      { name: '  Shop  ' },
      { valid: true, plan: { kind: 'collection', name: 'Shop' } },
    ],
    [
      'a folder',
      'folder',
      { name: ' Orders', collectionId: 'c1' },
      { valid: true, plan: { kind: 'folder', name: 'Orders', collectionId: 'c1' } },
    ],
    [
      'a request in no collection',
      'request',
      { name: 'Ping ' },
      { valid: true, plan: { kind: 'request', name: 'Ping', collectionId: null, folderId: null } },
    ],
    [
      'a request in a folder',
      'request',
      { name: 'Ping', collectionId: 'c1', folderId: 'f1' },
      { valid: true, plan: { kind: 'request', name: 'Ping', collectionId: 'c1', folderId: 'f1' } },
    ],
    [
      'a request with a folder left over from no collection',
      'request',
      { name: 'Ping', folderId: 'f1' },
      { valid: true, plan: { kind: 'request', name: 'Ping', collectionId: null, folderId: null } },
    ],
  ])('%s', (_name, tab, change, expected) => {
    expect(checkCreateNew(tab, fields(change))).toEqual(expected);
  });
});
