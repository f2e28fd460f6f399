import { useEffect } from 'react';
import { saveWorkspace } from './saveWorkspace';
import { syncState } from './syncState';

export const AUTO_SAVE_INTERVAL_MS = 120_000;

let holders = 0;
let timer: ReturnType<typeof setInterval> | undefined;

/**
 * Saves every 120 s while there are unsaved changes (a failed save stays unsaved, so it is
 * retried). Runs once however many save buttons hold it; returns the function that lets go.
 */
export function holdAutoSave(): () => void {
  holders += 1;
  if (holders === 1) {
    timer = setInterval(() => {
      if (syncState.getState().dirty) void saveWorkspace();
    }, AUTO_SAVE_INTERVAL_MS);
  }
  let released = false;
  return () => {
    if (released) return;
    released = true;
    holders -= 1;
    if (holders === 0) clearInterval(timer);
  };
}

/** While the calling component is mounted. */
export function useAutoSave(): void {
  useEffect(holdAutoSave, []);
}
