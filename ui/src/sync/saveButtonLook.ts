import type { SaveMode } from './saveMode';
import type { SyncStatus } from './syncState';

export interface SaveButtonInput {
  status: SyncStatus;
  dirty: boolean;
  mode: SaveMode;
  /** Operations queued. */
  queued: number;
  lastSyncedAt: number | null;
}

/** A text to look up: translation key, English default and interpolation values. */
export interface Text {
  key: string;
  fallback: string;
  values?: Record<string, unknown>;
}

export interface SaveButtonLook {
  icon: 'progress' | 'cloudOff' | 'cloudUpload' | 'cloudDone';
  label: Text;
  colour: 'inherit' | 'error' | 'primary';
  tooltip: Text;
  enabled: boolean;
}

const SAVING: Text = { key: 'sync.saving', fallback: 'Saving…' };

/** The first matching line of the button's table wins. */
export function saveButtonLook(
  { status, dirty, mode, queued, lastSyncedAt }: SaveButtonInput,
  formatTime: (ms: number) => string,
): SaveButtonLook {
  if (status === 'syncing') {
    return { icon: 'progress', label: SAVING, colour: 'inherit', tooltip: SAVING, enabled: false };
  }
  if (status === 'error') {
    return {
      icon: 'cloudOff',
      label: { key: 'sync.retry', fallback: 'Retry' },
      colour: 'error',
      tooltip: { key: 'sync.error', fallback: 'Sync failed — click to retry' },
      enabled: true,
    };
  }
  if (dirty) {
    return {
      icon: 'cloudUpload',
      label:
        mode === 'change_queue' && queued > 0
          ? { key: 'sync.saveCount', fallback: 'Save ({{count}})', values: { count: queued } }
          : { key: 'sync.save', fallback: 'Save' },
      colour: 'primary',
      tooltip: { key: 'sync.saveHint', fallback: 'Unsaved changes — save to server (⌘/Ctrl+S)' },
      enabled: true,
    };
  }
  return {
    icon: 'cloudDone',
    label: { key: 'sync.saved', fallback: 'Saved' },
    colour: 'inherit',
    tooltip:
      lastSyncedAt === null
        ? { key: 'sync.upToDate', fallback: 'Everything is up to date' }
        : {
            key: 'sync.lastSynced',
            fallback: 'Last synced at {{time}}',
            values: { time: formatTime(lastSyncedAt) },
          },
    enabled: false,
  };
}

/** Two-digit hour and minute in the user's local time. */
export const hourAndMinute = (ms: number): string =>
  new Date(ms).toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
