import { newId, now } from '../../lib/identity';
import type { ResponseLog, ResponseRecord } from '../records';
import { withDatabase } from './database';

export const HISTORY_LIMIT = 5;

const newestFirst = (a: ResponseLog, b: ResponseLog): number =>
  a.timestamp < b.timestamp ? 1 : a.timestamp > b.timestamp ? -1 : 0;

export async function getResponseLogs(requestId: string): Promise<ResponseLog[]> {
  const logs = await withDatabase((db) => db.getAllFromIndex('response_logs', 'requestId', requestId));
  return logs.sort(newestFirst);
}

/** Appends a response to the request's history and keeps only its five newest entries. */
export async function saveResponseLog(requestId: string, response: ResponseRecord): Promise<ResponseLog> {
  const entry: ResponseLog = { id: newId(), requestId, timestamp: now(), response };
  await withDatabase((db) => db.put('response_logs', entry));
  const logs = await getResponseLogs(requestId);
  // The entry just written survives a tie on the millisecond with older ones.
  const surplus = logs
    .sort((a, b) => newestFirst(a, b) || Number(b.id === entry.id) - Number(a.id === entry.id))
    .slice(HISTORY_LIMIT);
  if (surplus.length > 0) {
    await withDatabase(async (db) => {
      const tx = db.transaction('response_logs', 'readwrite');
      for (const log of surplus) await tx.store.delete(log.id);
      await tx.done;
    });
  }
  return entry;
}
