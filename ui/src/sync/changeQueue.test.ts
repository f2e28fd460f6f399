import { QueryClient } from '@tanstack/react-query';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { workspaceActions } from '../workspace/actions';
import { newRequest } from '../workspace/factories';
import { readStoredChangeOps, replaceStoredChangeOps } from '../workspace/store/changeQueueStore';
import { freshLocalStore } from '../../test/localStore';
import type { ChangeOp } from './changeOps';
import { createChangeQueue, registerChangeQueue } from './changeQueue';
import { setSaveMode } from './saveMode';

let queue: ReturnType<typeof createChangeQueue>;
let unregister: () => void;

beforeEach(async () => {
  freshLocalStore();
  localStorage.clear();
  queue = createChangeQueue();
  await queue.getState().hydrate();
  unregister = registerChangeQueue(queue);
});
afterEach(() => unregister());

const op = (id: string, createdAt: string): ChangeOp => ({
  id,
  createdAt,
  type: 'delete_environment',
  environment_id: id,
});

describe('recording', () => {
  it('queues nothing in snapshot mode, the default', async () => {
    await workspaceActions(new QueryClient()).saveRequest(newRequest());
    expect(queue.getState().changes).toEqual([]);
    setSaveMode('snapshot');
    await workspaceActions(new QueryClient()).saveRequest(newRequest());
    expect(queue.getState().changes).toEqual([]);
  });

  it('queues, compacts and stores the operations of write actions in change-queue mode', async () => {
    setSaveMode('change_queue');
    const actions = workspaceActions(new QueryClient());
    const request = newRequest({ collectionId: 'c' });
    await actions.saveRequest(request);
    await actions.saveRequest({ ...request, name: 'Edited' });
    const [only] = queue.getState().changes;
    expect(only).toMatchObject({
      type: 'create_request',
      request_id: request.id,
      collection_id: 'c',
      folder_id: null,
      request: { name: 'Edited' },
    });
    expect(only.id).toMatch(/^[0-9a-f-]{36}$/);
    await queue.getState().persisted();
    expect(await readStoredChangeOps()).toEqual([only]);
  });

  it('switching the mode leaves queued operations alone', async () => {
    setSaveMode('change_queue');
    await workspaceActions(new QueryClient()).saveRequest(newRequest());
    setSaveMode('snapshot');
    await workspaceActions(new QueryClient()).saveRequest(newRequest());
    expect(queue.getState().changes).toHaveLength(1);
  });
});

describe('persistence', () => {
  it('clear empties the list and the stored copy', async () => {
    queue.getState().enqueue(op('a', '2024-01-01T00:00:00.000Z'));
    queue.getState().clear();
    await queue.getState().persisted();
    expect(queue.getState().changes).toEqual([]);
    expect(await readStoredChangeOps()).toEqual([]);
  });

  it('after a restart the queue reads back sorted by createdAt', async () => {
    const older = op('older', '2024-01-01T00:00:01.000Z');
    const newer = op('newer', '2024-01-01T00:00:02.000Z');
    queue.getState().enqueue(newer);
    queue.getState().enqueue(older);
    await queue.getState().persisted();
    const restarted = createChangeQueue();
    expect(restarted.getState().changes).toEqual([]);
    await restarted.getState().hydrate();
    expect(restarted.getState().changes).toEqual([older, newer]);
  });

  it('operations queued before the first read are merged into the stored ones, not written over them', async () => {
    await replaceStoredChangeOps([op('stored', '2024-01-01T00:00:01.000Z')]);
    const restarted = createChangeQueue();
    restarted.getState().enqueue(op('early', '2024-01-01T00:00:05.000Z'));
    await restarted.getState().hydrate();
    expect(restarted.getState().changes.map((o) => o.id)).toEqual(['stored', 'early']);
    await restarted.getState().persisted();
    expect((await readStoredChangeOps()).map((o) => o.id).sort()).toEqual(['early', 'stored']);
  });

  it('a failed store write is logged and the next hydration keeps the newer list in memory', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    queue.getState().enqueue(op('kept', '2024-01-01T00:00:01.000Z'));
    await queue.getState().persisted();
    // A value the database cannot store makes the next write fail.
    queue.getState().enqueue({
      ...op('bad', '2024-01-01T00:00:02.000Z'),
      environment_id: (() => undefined) as unknown as string,
    } as ChangeOp);
    await queue.getState().persisted();
    expect(errors).toHaveBeenCalledWith('[change-queue] failed to persist queue', expect.anything());
    await queue.getState().hydrate();
    await queue.getState().persisted();
    expect(queue.getState().changes.map((o) => o.id)).toEqual(['kept', 'bad']);
    errors.mockRestore();
  });

  it('a failed read is logged and leaves the queue as it was', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const restarted = createChangeQueue();
    restarted.getState().setAll([op('memory', '2024-01-01T00:00:01.000Z')]);
    const broken = vi.spyOn(indexedDB, 'open').mockImplementation(() => {
      throw Object.assign(new Error('closed'), { name: 'UnknownError' });
    });
    freshLocalStoreKeepingSpy();
    await restarted.getState().hydrate();
    broken.mockRestore();
    expect(errors).toHaveBeenCalledWith('[change-queue] failed to hydrate queue', expect.anything());
    expect(restarted.getState().changes.map((o) => o.id)).toEqual(['memory']);
    errors.mockRestore();
  });
});

// Drops the kept connection so the next operation has to open the (broken) database.
function freshLocalStoreKeepingSpy(): void {
  const spied = indexedDB;
  freshLocalStore();
  globalThis.indexedDB = spied;
}
