import { now } from '../../lib/identity';
import { withDatabase, type LocalDatabase } from './database';

type RecordStore = 'collections' | 'folders' | 'requests' | 'environments';

/** Writes a record stamped with `updatedAt` = now; tells whether its id was stored before. */
export function saveRecord<S extends RecordStore>(
  store: S,
  record: LocalDatabase[S]['value'],
): Promise<boolean> {
  return withDatabase(async (db) => {
    const tx = db.transaction(store, 'readwrite');
    const existed = (await tx.store.getKey(record.id)) !== undefined;
    await tx.store.put({ ...record, updatedAt: now() });
    await tx.done;
    return existed;
  });
}

export function getRecord<S extends RecordStore>(
  store: S,
  id: string,
): Promise<LocalDatabase[S]['value'] | undefined> {
  return withDatabase((db) => db.get(store, id));
}

export function getAllRecords<S extends RecordStore>(store: S): Promise<LocalDatabase[S]['value'][]> {
  return withDatabase((db) => db.getAll(store));
}

export function deleteRecord(store: RecordStore, id: string): Promise<void> {
  return withDatabase((db) => db.delete(store, id));
}

/** Deletes, in one transaction, every request the predicate picks. */
export function deleteRequestsWhere(
  predicate: (request: LocalDatabase['requests']['value']) => boolean,
): Promise<void> {
  return withDatabase(async (db) => {
    const tx = db.transaction('requests', 'readwrite');
    for (let cursor = await tx.store.openCursor(); cursor; cursor = await cursor.continue()) {
      if (predicate(cursor.value)) await cursor.delete();
    }
    await tx.done;
  });
}
