// The popup's form: filled from the settings, saved back to them.
import { DEFAULT_API_BASE_URL } from '../engine/environment';
import { defaultRecordingName } from '../engine/recordingName';
import type { RecorderSettings } from '../engine/settings';
import { writeSettings } from '../engine/storage';
import { byId } from './view';

const input = (id: string) => byId<HTMLInputElement>(id);

export function fillForm(settings: RecorderSettings): void {
  input('login-name').value = settings.loginName;
  const name = settings.collectionName;
  input('collection-name').value =
    name && name !== 'Recording'
      ? name
      : defaultRecordingName(settings.activeTabTitle, settings.activeTabHost, new Date());
  input('host-filter').value = settings.hostFilter || settings.activeTabHost;
  input('create-environment').checked = settings.createEnvironment;
  byId<HTMLSelectElement>('capture-mode').value = settings.requestCaptureMode || 'xhr_fetch';
  input('ignore-options').checked = settings.ignoreOptions !== false;
  const limit = settings.recordLimit || settings.profile?.max_records || 0;
  input('record-limit').value = limit > 0 ? String(limit) : '';
  input('events-per-minute').value = String(settings.maxEventsPerMinute || 120);
  input('current-tab-only').checked = settings.recordOnlyCurrentTab;
}

const eventsPerMinute = () => Number(input('events-per-minute').value) || 120;

export async function saveForm(): Promise<void> {
  await writeSettings({
    corvaneApiBaseUrl: DEFAULT_API_BASE_URL,
    loginName: input('login-name').value.trim(),
    collectionName: input('collection-name').value.trim() || 'Recording',
    createEnvironment: input('create-environment').checked,
    ignoreOptions: input('ignore-options').checked,
    hostFilter: input('host-filter').value.trim(),
    recordLimit: Math.max(0, Math.floor(Number(input('record-limit').value) || 0)),
    requestCaptureMode: byId<HTMLSelectElement>('capture-mode').value,
    maxEventsPerMinute: eventsPerMinute(),
  });
}

/** What Sign in stores before it asks the engine. */
export async function saveSignInFields(): Promise<void> {
  await writeSettings({
    corvaneApiBaseUrl: DEFAULT_API_BASE_URL,
    loginName: input('login-name').value.trim(),
    maxEventsPerMinute: eventsPerMinute(),
  });
}
