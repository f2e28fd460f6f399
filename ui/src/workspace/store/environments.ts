import { sortEnvironments } from '../ordering';
import type { Environment } from '../records';
import { deleteRecord, getAllRecords, saveRecord } from './common';
import { withDatabase } from './database';

export async function getEnvironments(): Promise<Environment[]> {
  return sortEnvironments(await getAllRecords('environments'));
}

export function saveEnvironment(environment: Environment): Promise<boolean> {
  return saveRecord('environments', environment);
}

export function deleteEnvironment(id: string): Promise<void> {
  return deleteRecord('environments', id);
}

/** Marks the chosen environment active and every other inactive; `updatedAt` stays. */
export function setActiveEnvironment(id: string | null): Promise<void> {
  return withDatabase(async (db) => {
    const tx = db.transaction('environments', 'readwrite');
    for (const environment of await tx.store.getAll())
      await tx.store.put({ ...environment, isActive: environment.id === id });
    await tx.done;
  });
}
