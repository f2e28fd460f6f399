import { newId, now } from '../../lib/identity';
import type { ResponseLog, ResponseRecord } from '../records';
import { withDatabase, type Database } from './database';

export const HISTORY_LIMIT = 5;

const newestFirst = (a: Pick<ResponseLog, 'timestamp'>, b: Pick<ResponseLog, 'timestamp'>): number =>
  a.timestamp < b.timestamp ? 1 : a.timestamp > b.timestamp ? -1 : 0;

type Stamp = Pick<ResponseLog, 'id' | 'timestamp'>;

/**
 * Per request, the ids and times of its stored entries, newest first, as last read or written
 * here. Bodies can be many megabytes each, and the store reads an entry only whole, so a send
 * or the newest entry would otherwise read every stored body again. The stored keys, which cost
 * nothing to read, tell when another page or a deletion changed the entries; then they are read
 * again in full.
 */
const stamps = new Map<string, Stamp[]>();

async function storedIds(db: Database, requestId: string): Promise<string[]> {
  return db.getAllKeysFromIndex('response_logs', 'requestId', requestId);
}

function sameIds(known: Stamp[] | undefined, ids: string[]): known is Stamp[] {
  if (!known || known.length !== ids.length) return false;
  const stored = new Set(ids);
  return known.every((stamp) => stored.has(stamp.id));
}

async function readAll(db: Database, requestId: string): Promise<ResponseLog[]> {
  const logs = (await db.getAllFromIndex('response_logs', 'requestId', requestId)).sort(newestFirst);
  stamps.set(
    requestId,
    logs.map(({ id, timestamp }) => ({ id, timestamp })),
  );
  return logs;
}

/** The entries' ids and times, read in full only when the stored keys differ from the known ones. */
async function stampsOf(db: Database, requestId: string): Promise<Stamp[]> {
  const known = stamps.get(requestId);
  if (sameIds(known, await storedIds(db, requestId))) return known;
  return (await readAll(db, requestId)).map(({ id, timestamp }) => ({ id, timestamp }));
}

export async function getResponseLogs(requestId: string): Promise<ResponseLog[]> {
  return withDatabase((db) => readAll(db, requestId));
}

/** The request's newest entry, reading only its body when the entries are known. */
export async function getNewestResponseLog(requestId: string): Promise<ResponseLog | null> {
  return withDatabase(async (db) => {
    const [newest] = await stampsOf(db, requestId);
    if (!newest) return null;
    // Gone since the keys were read: the full read settles what is newest now.
    return (await db.get('response_logs', newest.id)) ?? (await readAll(db, requestId))[0] ?? null;
  });
}

/** Appends a response to the request's history and keeps only its five newest entries. */
export async function saveResponseLog(requestId: string, response: ResponseRecord): Promise<ResponseLog> {
  const entry: ResponseLog = { id: newId(), requestId, timestamp: now(), response };
  await withDatabase(async (db) => {
    const before = await stampsOf(db, requestId);
    await db.put('response_logs', entry);
    // The entry just written survives a tie on the millisecond with older ones.
    const logs = [entry, ...before].sort(
      (a, b) => newestFirst(a, b) || Number(b.id === entry.id) - Number(a.id === entry.id),
    );
    stamps.set(requestId, logs.slice(0, HISTORY_LIMIT));
    const surplus = logs.slice(HISTORY_LIMIT);
    if (surplus.length > 0) {
      const tx = db.transaction('response_logs', 'readwrite');
      for (const log of surplus) await tx.store.delete(log.id);
      await tx.done;
    }
  });
  return entry;
}
