import { openDB } from 'idb';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { freshLocalStore } from '../../../test/localStore';
import { DATABASE_NAME, DATABASE_VERSION, forgetConnection, withDatabase } from './database';
import { getCollections } from './tree';

beforeEach(freshLocalStore);

const ALL_STORES = [
  'change_queue',
  'collections',
  'environments',
  'folders',
  'requests',
  'response_logs',
  'ui_state',
];

describe('opening the database', () => {
  it('creates version 5 with seven stores keyed by id and their indexes', async () => {
    await getCollections();
    forgetConnection();
    const db = await openDB(DATABASE_NAME);
    expect(db.version).toBe(DATABASE_VERSION);
    expect([...db.objectStoreNames].sort()).toEqual(ALL_STORES);
    const tx = db.transaction(ALL_STORES);
    for (const name of ALL_STORES) {
      const store = tx.objectStore(name);
      expect(store.keyPath).toBe('id');
      const index = name === 'response_logs' ? 'requestId' : 'createdAt';
      expect([...store.indexNames]).toEqual([index]);
      expect(store.index(index).unique).toBe(false);
    }
    db.close();
  });

  it('upgrades an older version by adding only the missing stores, keeping data', async () => {
    const old = await openDB(DATABASE_NAME, 3, {
      upgrade(db) {
        db.createObjectStore('collections', { keyPath: 'id' });
        db.createObjectStore('requests', { keyPath: 'id' }).createIndex('legacy', 'legacy');
      },
    });
    await old.put('collections', { id: 'c1', name: 'Kept', order: 0 });
    old.close();

    expect((await getCollections()).map((c) => c.name)).toEqual(['Kept']);
    forgetConnection();
    const db = await openDB(DATABASE_NAME);
    expect(db.version).toBe(5);
    expect([...db.objectStoreNames].sort()).toEqual(ALL_STORES);
    // Existing stores are left as they were, without the index a fresh store would get.
    expect([...db.transaction('requests').store.indexNames]).toEqual(['legacy']);
    db.close();
  });

  it('runs no upgrade when the database is already at version 5', async () => {
    const current = await openDB(DATABASE_NAME, 5, {
      upgrade: (db) => void db.createObjectStore('collections', { keyPath: 'id' }),
    });
    current.close();
    await getCollections();
    forgetConnection();
    const db = await openDB(DATABASE_NAME);
    expect([...db.objectStoreNames]).toEqual(['collections']);
    db.close();
  });

  it('steps aside when another context upgrades, then reopens', async () => {
    await getCollections();
    const other = await openDB(DATABASE_NAME, 6, {
      upgrade: (db) => void db.createObjectStore('extra', { keyPath: 'id' }),
    });
    other.close();
    // Our version 5 is now older than the database: the reopen fails with a version error.
    await expect(getCollections()).rejects.toMatchObject({ name: 'VersionError' });
  });
});

describe('the retry rule', () => {
  const failure = (name: string) => Object.assign(new Error(name), { name });

  it.each(['InvalidStateError', 'TransactionInactiveError', 'AbortError'])(
    'retries %s up to three attempts in all',
    async (name) => {
      const operation = vi
        .fn()
        .mockRejectedValueOnce(failure(name))
        .mockRejectedValueOnce(failure(name))
        .mockResolvedValue('ok');
      await expect(withDatabase(operation)).resolves.toBe('ok');
      expect(operation).toHaveBeenCalledTimes(3);

      const always = vi.fn().mockRejectedValue(failure(name));
      await expect(withDatabase(always)).rejects.toMatchObject({ name });
      expect(always).toHaveBeenCalledTimes(3);
    },
  );

  it('raises any other error at once', async () => {
    const operation = vi.fn().mockRejectedValue(failure('DataError'));
    await expect(withDatabase(operation)).rejects.toMatchObject({ name: 'DataError' });
    expect(operation).toHaveBeenCalledTimes(1);
  });

  it('replaces the connection after an invalidating failure', async () => {
    const seen: unknown[] = [];
    await withDatabase(async (db) => {
      seen.push(db);
      if (seen.length === 1) throw failure('InvalidStateError');
    });
    expect(seen[0]).not.toBe(seen[1]);
  });
});
