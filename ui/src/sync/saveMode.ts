export type SaveMode = 'snapshot' | 'change_queue';

export const SAVE_MODE_KEY = 'save-mode';

/** "change_queue" only when stored exactly so; "snapshot" otherwise, also when storage is unreadable. */
export function getSaveMode(): SaveMode {
  try {
    return localStorage.getItem(SAVE_MODE_KEY) === 'change_queue' ? 'change_queue' : 'snapshot';
  } catch {
    return 'snapshot';
  }
}

export function setSaveMode(mode: SaveMode): void {
  localStorage.setItem(SAVE_MODE_KEY, mode);
}
