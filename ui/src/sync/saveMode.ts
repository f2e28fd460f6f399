import { SAVE_MODE_KEY, local } from '../lib/storage';

export type SaveMode = 'snapshot' | 'change_queue';

/** "change_queue" only when stored exactly so; "snapshot" otherwise, also when storage is unreadable. */
export function getSaveMode(): SaveMode {
  return local.read(SAVE_MODE_KEY) === 'change_queue' ? 'change_queue' : 'snapshot';
}

export function setSaveMode(mode: SaveMode): void {
  local.write(SAVE_MODE_KEY, mode);
}
