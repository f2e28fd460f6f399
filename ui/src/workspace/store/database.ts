import { openDB, type DBSchema, type IDBPDatabase } from 'idb';
import type { ApiRequest, Collection, Environment, Folder, ResponseLog, TabsState } from '../records';

export const DATABASE_NAME = 'brevanto-api-explorer';
export const DATABASE_VERSION = 5;

/** What the change queue keeps per operation; the rest of the operation is its own business. */
export interface StoredChangeOp {
  id: string;
  createdAt: string;
}

export interface LocalDatabase extends DBSchema {
  collections: { key: string; value: Collection; indexes: { createdAt: string } };
  requests: { key: string; value: ApiRequest; indexes: { createdAt: string } };
  environments: { key: string; value: Environment; indexes: { createdAt: string } };
  folders: { key: string; value: Folder; indexes: { createdAt: string } };
  response_logs: { key: string; value: ResponseLog; indexes: { requestId: string } };
  ui_state: { key: string; value: TabsState; indexes: { createdAt: string } };
  change_queue: { key: string; value: StoredChangeOp; indexes: { createdAt: string } };
}

export type StoreName =
  'collections' | 'requests' | 'environments' | 'folders' | 'response_logs' | 'ui_state' | 'change_queue';

/** Every store with the one index it carries. */
export const STORES: ReadonlyArray<readonly [StoreName, 'createdAt' | 'requestId']> = [
  ['collections', 'createdAt'],
  ['requests', 'createdAt'],
  ['environments', 'createdAt'],
  ['folders', 'createdAt'],
  ['response_logs', 'requestId'],
  ['ui_state', 'createdAt'],
  ['change_queue', 'createdAt'],
];

export type Database = IDBPDatabase<LocalDatabase>;

let kept: Promise<Database> | null = null;

/** Closes and drops the shared connection; the next operation opens a new one. */
export function forgetConnection(): void {
  const previous = kept;
  kept = null;
  previous?.then((db) => db.close()).catch(() => undefined);
}

function open(): Promise<Database> {
  const opening = openDB<LocalDatabase>(DATABASE_NAME, DATABASE_VERSION, {
    upgrade(db) {
      // Only missing stores are added; existing stores and their data stay as they are.
      for (const [name, index] of STORES) {
        if (db.objectStoreNames.contains(name)) continue;
        // The schema's per-store index names differ, which the generic typing cannot follow.
        const store = (db as unknown as IDBPDatabase).createObjectStore(name, { keyPath: 'id' });
        store.createIndex(index, index, { unique: false });
      }
    },
    // Another context wants to upgrade: step aside; the next operation reopens.
    blocking() {
      if (kept === opening) forgetConnection();
    },
    terminated() {
      if (kept === opening) kept = null;
    },
  });
  opening.catch(() => {
    if (kept === opening) kept = null;
  });
  return opening;
}

// A new open starts only when no connection is kept, so when other contexts block it there is
// none of ours to close: it simply waits for them.
function connection(): Promise<Database> {
  kept ??= open();
  return kept;
}

/** Starts opening the shared connection ahead of first use; failures surface at that use. */
export function warmUpLocalStore(): void {
  connection().catch(() => undefined);
}

const RETRYABLE = new Set(['InvalidStateError', 'TransactionInactiveError', 'AbortError']);
const ATTEMPTS = 3;

function isRetryable(error: unknown): boolean {
  return (
    typeof error === 'object' && error !== null && RETRYABLE.has(String((error as { name?: unknown }).name))
  );
}

/**
 * Runs one store operation on the shared connection. A connection the browser has
 * invalidated is replaced and the operation tried again, up to three attempts in all.
 */
export async function withDatabase<T>(operation: (db: Database) => Promise<T>): Promise<T> {
  const current = kept;
  if (current) {
    const db = await current.catch(() => null);
    if (db && db.objectStoreNames.length === 0 && kept === current) forgetConnection();
  }
  for (let attempt = 1; ; attempt++) {
    try {
      return await operation(await connection());
    } catch (error) {
      if (!isRetryable(error)) throw error;
      forgetConnection();
      if (attempt >= ATTEMPTS) throw error;
    }
  }
}
