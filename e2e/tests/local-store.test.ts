import { expect, test } from '@playwright/test';

const base = () => process.env.CORVANE_E2E_URL!;

interface StoreShape {
  name: string;
  keyPath: string | string[] | null;
  indexes: { name: string; keyPath: string | string[]; unique: boolean }[];
}

test('the app opens its local database with the seven stores and their indexes', async ({ page }) => {
  // The app opens the database at start-up, signed in or not: wait for it, then inspect it.
  await page.goto(`${base()}/`);
  await expect
    .poll(() => page.evaluate(async () => (await indexedDB.databases()).map((db) => [db.name, db.version])))
    .toContainEqual(['brevanto-api-explorer', 5]);

  const stores = await page.evaluate(
    () =>
      new Promise<StoreShape[]>((resolve, reject) => {
        const request = indexedDB.open('brevanto-api-explorer');
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          const names = [...db.objectStoreNames];
          const tx = db.transaction(names, 'readonly');
          resolve(
            names.map((name) => {
              const store = tx.objectStore(name);
              return {
                name,
                keyPath: store.keyPath,
                indexes: [...store.indexNames].map((index) => {
                  const { keyPath, unique } = store.index(index);
                  return { name: index, keyPath, unique };
                }),
              };
            }),
          );
          db.close();
        };
      }),
  );

  const createdAt = [{ name: 'createdAt', keyPath: 'createdAt', unique: false }];
  expect(stores).toEqual([
    { name: 'change_queue', keyPath: 'id', indexes: createdAt },
    { name: 'collections', keyPath: 'id', indexes: createdAt },
    { name: 'environments', keyPath: 'id', indexes: createdAt },
    { name: 'folders', keyPath: 'id', indexes: createdAt },
    { name: 'requests', keyPath: 'id', indexes: createdAt },
    {
      name: 'response_logs',
      keyPath: 'id',
      indexes: [{ name: 'requestId', keyPath: 'requestId', unique: false }],
    },
    { name: 'ui_state', keyPath: 'id', indexes: createdAt },
  ]);
});
