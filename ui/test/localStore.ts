// Test support only: imported by tests, never by the program.
import { IDBFactory } from 'fake-indexeddb';
import { forgetConnection } from '../src/workspace/store/database';

/** A brand-new empty IndexedDB and no kept connection, for one test. */
export function freshLocalStore(): void {
  forgetConnection();
  globalThis.indexedDB = new IDBFactory();
}
