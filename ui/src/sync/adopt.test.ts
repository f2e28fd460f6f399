import { beforeEach, describe, expect, it, vi } from 'vitest';
import { freshLocalStore } from '../../test/localStore';
import { toUserSet } from '../api/userSet';
import { queryClient } from '../lib/queryClient';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { forgetConnection } from '../workspace/store/database';
import { getCollections } from '../workspace/store/tree';
import { adoptServerDocument } from './adopt';

const document = (name: string, collection: string) =>
  toUserSet({ name, collections: [{ id: collection, name: collection }] });

describe("adopting the server's document", () => {
  beforeEach(() => {
    freshLocalStore();
    useWorkspaceStore.getState().reset();
  });

  it('replaces the local records, keeps the document and marks every cached read stale', async () => {
    const stale = vi.spyOn(queryClient, 'invalidateQueries');
    await adoptServerDocument(document('First', 'c1'));
    await adoptServerDocument(document('Second', 'c2'));
    expect((await getCollections()).map((c) => c.id)).toEqual(['c2']);
    expect(useWorkspaceStore.getState().workspace?.name).toBe('Second');
    expect(stale).toHaveBeenCalledTimes(2);
  });

  it('keeps the last document when the local store cannot take the new one', async () => {
    await adoptServerDocument(document('First', 'c1'));
    forgetConnection();
    globalThis.indexedDB = {
      open: () => {
        throw new Error('storage refused');
      },
    } as unknown as IDBFactory;
    await expect(adoptServerDocument(document('Second', 'c2'))).rejects.toThrow();
    expect(useWorkspaceStore.getState().workspace?.name).toBe('First');
  });
});
