import { describe, expect, it } from 'vitest';
import { saveButtonLook, type SaveButtonInput } from './saveButtonLook';

const base: SaveButtonInput = {
  status: 'idle',
  dirty: false,
  mode: 'snapshot',
  queued: 0,
  lastSyncedAt: null,
};
const at = (ms: number) => `t${ms}`;

describe('the save button', () => {
  it.each<[string, Partial<SaveButtonInput>, string, string, string, string, boolean]>([
    [
      'saving wins over everything',
      { status: 'syncing', dirty: true },
      'progress',
      'sync.saving',
      'inherit',
      'sync.saving',
      false,
    ],
    [
      'a failed save offers a retry',
      { status: 'error', dirty: true },
      'cloudOff',
      'sync.retry',
      'error',
      'sync.error',
      true,
    ],
    [
      'unsaved edits in snapshot mode',
      { dirty: true, queued: 3 },
      'cloudUpload',
      'sync.save',
      'primary',
      'sync.saveHint',
      true,
    ],
    [
      'unsaved edits with operations queued',
      { dirty: true, mode: 'change_queue', queued: 3 },
      'cloudUpload',
      'sync.saveCount',
      'primary',
      'sync.saveHint',
      true,
    ],
    [
      'unsaved edits with an empty queue',
      { dirty: true, mode: 'change_queue' },
      'cloudUpload',
      'sync.save',
      'primary',
      'sync.saveHint',
      true,
    ],
    ['nothing saved yet this page', {}, 'cloudDone', 'sync.saved', 'inherit', 'sync.upToDate', false],
    [
      'saved earlier',
      { status: 'saved', lastSyncedAt: 42 },
      'cloudDone',
      'sync.saved',
      'inherit',
      'sync.lastSynced',
      false,
    ],
  ])('%s', (_, input, icon, label, colour, tooltip, enabled) => {
    const look = saveButtonLook({ ...base, ...input }, at);
    expect([look.icon, look.label.key, look.colour, look.tooltip.key, look.enabled]).toEqual([
      icon,
      label,
      colour,
      tooltip,
      enabled,
    ]);
  });

  it('counts the queued operations and shows the time of the last save', () => {
    const queued = saveButtonLook({ ...base, dirty: true, mode: 'change_queue', queued: 3 }, at);
    expect(queued.label.values).toEqual({ count: 3 });
    const saved = saveButtonLook({ ...base, lastSyncedAt: 42 }, at);
    expect(saved.tooltip.values).toEqual({ time: 't42' });
  });
});
