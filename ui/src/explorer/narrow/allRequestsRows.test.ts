import { describe, expect, it } from 'vitest';
import { newCollection, newFolder, newRequest } from '../../workspace/factories';
import { allRequestsRows } from './allRequestsRows';

const shop = { ...newCollection('Shop'), id: 'c1' };
const orders = { ...newFolder('Orders', 'c1'), id: 'f1' };
const request = (name: string, place: { collectionId?: string; folderId?: string } = {}, url = '') => ({
  ...newRequest({ name, ...place }),
  url,
});

describe('allRequestsRows', () => {
  it.each([
    ['a request in a folder', request('a', { collectionId: 'c1', folderId: 'f1' }), 'Shop › Orders'],
    ['a request directly in a collection', request('a', { collectionId: 'c1' }, 'https://x'), 'Shop'],
    ['a request in no collection', request('a', {}, 'https://api.test/ping'), 'https://api.test/ping'],
    ['a request whose folder is gone', request('a', { collectionId: 'c1', folderId: 'gone' }), 'Shop'],
    ['a request whose collection is gone', request('a', { collectionId: 'gone', folderId: 'f1' }), 'Orders'],
    ['a request whose places are both gone', request('a', { collectionId: 'x', folderId: 'y' }, 'u'), 'u'],
  ])('%s', (_name, given, secondLine) => {
    expect(allRequestsRows([given], [shop], [orders], 'en')[0].secondLine).toBe(secondLine);
  });

  it('sorts by name in the language collation, not by code points', () => {
    const names = ['beta', 'Alpha', 'éclair', 'zeta', 'Échelle', '10 items', '9 items'];
    const rows = allRequestsRows(
      names.map((name) => request(name)),
      [],
      [],
      'en',
    );
    expect(rows.map((row) => row.request.name)).toEqual([
      '10 items',
      '9 items',
      'Alpha',
      'beta',
      'Échelle',
      'éclair',
      'zeta',
    ]);
  });

  it('sorts Hebrew names in Hebrew order', () => {
    const rows = allRequestsRows([request('תשלום'), request('אימות'), request('בדיקה')], [], [], 'he');
    expect(rows.map((row) => row.request.name)).toEqual(['אימות', 'בדיקה', 'תשלום']);
  });
});
