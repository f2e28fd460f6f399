// The texts the popup builds from the recorder's state: the status block's lines, the details
// text, the preview and the save dialog's caption.
import type { RecordedRequest } from '../engine/records';
import type { RecorderSettings } from '../engine/settings';

export interface Fact {
  label: string;
  value: string;
  tooltip?: string;
}

export interface StatusView {
  headline: string;
  recording: boolean;
  counter: string;
  caption: string;
  facts: Fact[];
  lines: string[];
}

export const isSignedIn = (settings: RecorderSettings) => !!settings.token;
const shownLimit = (settings: RecorderSettings) => settings.recordLimit || settings.profile?.max_records || 0;
const developerMode = (settings: RecorderSettings) => settings.complientMode === 1;

export function statusView(settings: RecorderSettings): StatusView {
  if (!isSignedIn(settings))
    return { headline: 'Please sign in', recording: false, counter: '', caption: '', facts: [], lines: [] };
  const limit = shownLimit(settings);
  const view: StatusView = settings.isRecording
    ? {
        headline: 'Recording',
        recording: true,
        counter: limit > 0 ? `${settings.recordedCount}/${limit}` : String(settings.recordedCount),
        caption: 'Captured requests',
        facts: [],
        lines: [],
      }
    : {
        headline: 'Standby',
        recording: false,
        counter: '',
        caption: 'Ready to start recording',
        facts: [],
        lines: [],
      };
  const hosts = settings.profile?.allowed_hosts ?? [];
  view.facts.push(
    { label: 'Mode:', value: settings.recordOnlyCurrentTab ? 'Current tab' : 'All tabs' },
    {
      label: 'Allowed hosts:',
      value: String(hosts.length),
      tooltip: hosts.length > 0 ? hosts.join('\n') : 'No server host limit',
    },
  );
  const maxRecords = settings.profile?.max_records ?? 0;
  if (maxRecords > 0) view.facts.push({ label: 'Max:', value: String(maxRecords) });
  if (developerMode(settings) && settings.isRecording) view.lines.push(`Last: ${settings.lastRecordedUrl}`);
  if (!settings.isRecording && settings.lastSendResult) view.lines.push(settings.lastSendResult);
  return view;
}

export function detailsText(settings: RecorderSettings): string {
  const lines: string[] = [];
  if (isSignedIn(settings)) {
    lines.push('Authenticated');
    if (settings.userId !== null && settings.userId !== '') lines.push(`User ID: ${String(settings.userId)}`);
    if (settings.projectId !== null && settings.projectId !== '')
      lines.push(`Project ID: ${String(settings.projectId)}`);
    if (settings.complientMode !== null)
      lines.push(`Compliant Mode: ${settings.complientMode === 1 ? 'ON' : 'OFF'}`);
    lines.push(`Record Mode: ${settings.recordOnlyCurrentTab ? 'Current tab only' : 'All tabs'}`);
  } else {
    lines.push(settings.loginCookieToken ? 'Saved session exists, token missing' : 'Not signed in');
  }
  lines.push('', settings.isRecording ? 'Recording ON' : 'Recording OFF');
  if (settings.isRecording)
    lines.push(`Session: ${settings.recordingSessionId}`, `Recorded: ${settings.recordedCount}`);
  if (settings.profile && developerMode(settings))
    lines.push(
      '',
      'Profile Loaded',
      `Allowed Hosts: ${settings.profile.allowed_hosts.length}`,
      `Max Records: ${settings.profile.max_records}`,
    );
  return lines.join('\n');
}

const PREVIEW_LINES = 30;

export function previewText(records: RecordedRequest[]): string {
  const lines = [`Recorded: ${records.length}`, ''];
  for (const record of records.slice(0, PREVIEW_LINES))
    lines.push(`${record.method} ${record.status} ${record.url}`);
  if (records.length > PREVIEW_LINES) lines.push('', `... ${records.length - PREVIEW_LINES} more`);
  return lines.join('\n');
}

const FIRST_SENTENCES: Record<string, string> = {
  max_records_reached: 'Maximum records reached. Recording was stopped automatically.',
  max_session_minutes_reached: 'Maximum session time reached. Recording was stopped automatically.',
};

export function saveCaption(reason: string, count: number): string {
  const first = FIRST_SENTENCES[reason] ?? `Recording stopped. Captured requests: ${count}.`;
  return `${first} You can save the captured records or discard them.`;
}
