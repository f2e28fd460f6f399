import { commitQueue } from './commitQueue';
import { getSaveMode } from './saveMode';
import { saveSnapshot } from './saveSnapshot';

/** A save's outcome; only one that sent something is followed by a refresh. */
export type SaveOutcome = 'sent' | 'nothing to send' | 'failed';

export const succeeded = (outcome: SaveOutcome): boolean => outcome !== 'failed';

let inFlight: Promise<SaveOutcome> | null = null;

export const isSaving = (): boolean => inFlight !== null;

/**
 * One save in the current mode, and only one at a time: asked for while one runs, it starts
 * nothing and answers with the running save's outcome.
 */
export function saveOnce(): Promise<SaveOutcome> {
  if (inFlight) return inFlight;
  const save = getSaveMode() === 'change_queue' ? commitQueue() : saveSnapshot();
  inFlight = save.finally(() => {
    inFlight = null;
  });
  return inFlight;
}
