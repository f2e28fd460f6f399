import { createStore, type StoreApi } from 'zustand/vanilla';
import { useStore } from 'zustand';
import { addWorkspaceChangeListener, type WorkspaceChange } from '../workspace/changeListeners';
import { newId, now } from '../lib/identity';
import { readStoredChangeOps, replaceStoredChangeOps } from '../workspace/store/changeQueueStore';
import type { Change } from '../workspace/changes';
import type { ChangeOp } from './changeOps';
import { compact } from './compaction';
import { getSaveMode } from './saveMode';

export interface ChangeQueue {
  /** The operations not yet sent, in queue order. */
  changes: ChangeOp[];
  /** Compacts the operation into the queue and stores the result. */
  enqueue(op: ChangeOp): void;
  /** Replaces the queue without storing it. */
  setAll(list: ChangeOp[]): void;
  /** Empties the queue and the stored copy. */
  clear(): void;
  /** Reads the stored queue back, in `createdAt` order. */
  hydrate(): Promise<void>;
  /** Settles once every store write issued so far has finished. */
  persisted(): Promise<void>;
  /**
   * The operations to send, frozen until `endSend`: later operations never compact into them,
   * since the server would not hear of what was merged into an operation already on its way.
   */
  beginSend(): ChangeOp[];
  /** After a commit: `committed` removes exactly the operations sent; either way they thaw. */
  endSend(committed: boolean): void;
}

const byCreatedAt = (a: ChangeOp, b: ChangeOp) =>
  a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0;

export function createChangeQueue(): StoreApi<ChangeQueue> {
  // Store writes run one after another, so the stored copy ends equal to the latest list.
  let writes: Promise<void> = Promise.resolve();
  let hydrated = false;
  let storedCopyStale = false;
  let sending = new Set<string>();

  /** Frozen operations stay as they are, ahead of the ones compacted after them. */
  function compactOpen(list: readonly ChangeOp[], op: ChangeOp): ChangeOp[] {
    if (sending.size === 0) return compact(list, op);
    const open = list.filter((queued) => !sending.has(queued.id));
    return [...list.filter((queued) => sending.has(queued.id)), ...compact(open, op)];
  }

  function persist(list: ChangeOp[]): void {
    writes = writes.then(() =>
      replaceStoredChangeOps(list).then(
        () => {
          storedCopyStale = false;
        },
        (error: unknown) => {
          storedCopyStale = true;
          console.error('[change-queue] failed to persist queue', error);
        },
      ),
    );
  }

  return createStore<ChangeQueue>()((set, get) => ({
    changes: [],
    enqueue(op) {
      const changes = compactOpen(get().changes, op);
      set({ changes });
      // Until the stored queue has been read, writing ours would erase it; hydration merges them.
      if (hydrated) persist(changes);
    },
    setAll(list) {
      set({ changes: list });
    },
    clear() {
      set({ changes: [] });
      persist([]);
    },
    async hydrate() {
      await writes;
      if (hydrated) {
        // The list in memory is never older than the stored copy, which may have missed a write.
        set({ changes: [...get().changes].sort(byCreatedAt) });
        if (storedCopyStale) persist(get().changes);
        return;
      }
      let stored: ChangeOp[];
      try {
        stored = await readStoredChangeOps<ChangeOp>();
      } catch (error) {
        console.error('[change-queue] failed to hydrate queue', error);
        return;
      }
      const early = get().changes;
      set({ changes: early.reduce(compactOpen, stored.sort(byCreatedAt)) });
      hydrated = true;
      if (early.length > 0) persist(get().changes);
    },
    persisted() {
      return writes;
    },
    beginSend() {
      const changes = get().changes;
      sending = new Set(changes.map((op) => op.id));
      return changes;
    },
    endSend(committed) {
      const sent = sending;
      sending = new Set();
      if (!committed) return;
      const changes = get().changes.filter((op) => !sent.has(op.id));
      set({ changes });
      persist(changes);
    },
  }));
}

/** The page's change queue. */
export const changeQueue = createChangeQueue();

export function useChangeQueue<T>(selector: (queue: ChangeQueue) => T): T {
  return useStore(changeQueue, selector);
}

/** Queues an edit's operation, only in the "change_queue" save mode. */
function recordChange(change: Change, queue: StoreApi<ChangeQueue> = changeQueue): void {
  if (getSaveMode() !== 'change_queue') return;
  queue
    .getState()
    .enqueue({ id: newId(), createdAt: now(), type: change.kind, ...change.payload } as ChangeOp);
}

/** Registers the queue as a workspace change listener; returns the function that removes it. */
export function registerChangeQueue(queue: StoreApi<ChangeQueue> = changeQueue): () => void {
  return addWorkspaceChangeListener((change: WorkspaceChange) => {
    if (change.kind !== 'none') recordChange(change, queue);
  });
}
