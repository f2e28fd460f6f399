import { SAVE_MODE_KEY, local } from '../lib/storage';

export type SaveMode = 'snapshot' | 'change_queue';

const listeners = new Set<() => void>();

/** "change_queue" only when stored exactly so; "snapshot" otherwise, also when storage is unreadable. */
export function getSaveMode(): SaveMode {
  return local.read(SAVE_MODE_KEY) === 'change_queue' ? 'change_queue' : 'snapshot';
}

export function setSaveMode(mode: SaveMode): void {
  local.write(SAVE_MODE_KEY, mode);
  for (const listener of [...listeners]) listener();
}

/** Calls back on every switch, this window's and (through the storage event) another's. */
export function subscribeSaveMode(listener: () => void): () => void {
  const onStorage = (event: StorageEvent) => {
    if (event.key === SAVE_MODE_KEY) listener();
  };
  listeners.add(listener);
  window.addEventListener('storage', onStorage);
  return () => {
    listeners.delete(listener);
    window.removeEventListener('storage', onStorage);
  };
}
