import { withDatabase, type StoredChangeOp } from './database';

/** Every stored operation, in no particular order. */
export function readStoredChangeOps<T extends StoredChangeOp>(): Promise<T[]> {
  return withDatabase((db) => db.getAll('change_queue') as Promise<T[]>);
}

/** Replaces the stored queue by the given list in one transaction. */
export function replaceStoredChangeOps(ops: readonly StoredChangeOp[]): Promise<void> {
  return withDatabase(async (db) => {
    const tx = db.transaction('change_queue', 'readwrite');
    await tx.store.clear();
    for (const op of ops) await tx.store.put(op);
    await tx.done;
  });
}
