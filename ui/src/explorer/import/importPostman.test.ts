import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { envelope, fakeServer } from '../../../test/fakeServer';
import { freshLocalStore } from '../../../test/localStore';
import { clearReloadNeeded, isReloadNeeded } from '../../sync/reloadNeeded';
import { getCollections } from '../../workspace/store/tree';
import { importPostman } from './importPostman';

const file = new File(['{"info":{}}'], 'shop.postman_collection.json', { type: 'application/json' });
const imported = envelope({ workspace: { collections: [{ id: 'c-shop', name: 'Shop' }] } });

describe('importPostman', () => {
  beforeEach(() => {
    freshLocalStore();
    clearReloadNeeded();
    localStorage.setItem('access_token', 'tok');
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('uploads the file as "postman_file" and loads the imported workspace', async () => {
    const server = fakeServer({ '/import_postman_file': { status: 200 }, '/get_user_set': imported });
    const outcome = await importPostman(file);
    expect(outcome).toMatchObject({
      severity: 'success',
      message: { key: 'apiExplorer.importPostmanSuccess' },
    });
    const sent = server.calls[0].body as FormData;
    expect((sent.get('postman_file') as File).name).toBe('shop.postman_collection.json');
    expect((await getCollections()).map((collection) => collection.name)).toEqual(['Shop']);
    expect(isReloadNeeded()).toBe(false);
  });

  it('after a failed reload warns and has the next snapshot save reload first', async () => {
    fakeServer({ '/import_postman_file': { status: 200 }, '/get_user_set': envelope({}, 500) });
    const outcome = await importPostman(file);
    expect(outcome).toMatchObject({
      severity: 'warning',
      message: { key: 'apiExplorer.importPostmanReloadFailed' },
    });
    expect(isReloadNeeded()).toBe(true);
    expect(console.error).toHaveBeenCalledWith('[Import Postman] local reload failed:', expect.anything());
  });

  it('a failed upload loads nothing and shows the message for its answer', async () => {
    const server = fakeServer({ '/import_postman_file': { status: 500, body: { msg: 'bad file' } } });
    const outcome = await importPostman(file);
    expect(outcome).toMatchObject({
      severity: 'error',
      message: {
        key: 'apiExplorer.importPostmanFailedStatus',
        values: { status: 500, detail: ': bad file' },
      },
    });
    expect(server.paths()).toEqual(['/import_postman_file']);
    expect(isReloadNeeded()).toBe(false);
  });
});
