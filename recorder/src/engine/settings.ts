// The recorder's settings as kept in the extension's local storage, their defaults and the
// base URL normalisation. Every part of the extension reads and writes these keys.
import { normaliseBaseUrl } from './baseUrl';
import { DEFAULT_API_BASE_URL } from './environment';

export type CaptureMode = 'xhr_fetch' | 'endpoint_url' | 'all';
export type AuthSource = 'manual' | 'webapp' | null;
export type SaveReason = 'manual_stop' | 'max_records_reached' | 'max_session_minutes_reached' | 'auto_stop';

export interface RecorderProfile {
  allowed_hosts: string[];
  max_records: number;
  max_session_minutes: number;
  record_only_current_tab: boolean;
  [member: string]: unknown;
}

export interface RecorderSettings {
  isRecording: boolean;
  corvaneApiBaseUrl: string;
  token: string;
  loginCookieToken: string;
  authSource: AuthSource;
  loginName: string;
  projectId: unknown;
  userId: unknown;
  userType: unknown;
  complientMode: number | null;
  recordOnlyCurrentTab: boolean;
  currentRecordingTabId: number | null;
  recordingSessionId: string;
  maxEventsPerMinute: number;
  profile: RecorderProfile | null;
  recordedCount: number;
  lastRecordedUrl: string;
  lastSendResult: string;
  collectionName: string;
  createEnvironment: boolean;
  hostFilter: string;
  activeTabTitle: string;
  activeTabHost: string;
  recordingStartedAt: number;
  recordLimit: number;
  requestCaptureMode: string;
  ignoreOptions: boolean;
  fullName: string;
  firstName: string;
  lastName: string;
  email: string;
  pendingSaveReason: SaveReason | '';
  webappTheme: 'light' | 'dark' | '';
}

export const DEFAULT_SETTINGS: Readonly<RecorderSettings> = {
  isRecording: false,
  corvaneApiBaseUrl: DEFAULT_API_BASE_URL,
  token: '',
  loginCookieToken: '',
  authSource: null,
  loginName: '',
  projectId: null,
  userId: null,
  userType: null,
  complientMode: null,
  recordOnlyCurrentTab: true,
  currentRecordingTabId: null,
  recordingSessionId: '',
  maxEventsPerMinute: 120,
  profile: null,
  recordedCount: 0,
  lastRecordedUrl: '',
  lastSendResult: '',
  collectionName: '',
  createEnvironment: false,
  hostFilter: '',
  activeTabTitle: '',
  activeTabHost: '',
  recordingStartedAt: 0,
  recordLimit: 0,
  requestCaptureMode: 'xhr_fetch',
  ignoreOptions: true,
  fullName: '',
  firstName: '',
  lastName: '',
  email: '',
  pendingSaveReason: '',
  webappTheme: '',
};

/** What every sign-out or refused token check clears together. */
export const SIGN_IN_DATA: Partial<RecorderSettings> = {
  token: '',
  loginCookieToken: '',
  authSource: null,
  projectId: null,
  userId: null,
  userType: null,
  complientMode: null,
  profile: null,
  fullName: '',
  firstName: '',
  lastName: '',
  email: '',
};

/** Stored values over the defaults; keys that are not settings (the kept records) stay out. */
export function mergeSettings(stored: Record<string, unknown>): RecorderSettings {
  const merged: Record<string, unknown> = { ...DEFAULT_SETTINGS };
  for (const key of Object.keys(DEFAULT_SETTINGS)) {
    if (stored[key] !== undefined) merged[key] = stored[key];
  }
  const settings = merged as unknown as RecorderSettings;
  settings.corvaneApiBaseUrl = normaliseBaseUrl(String(settings.corvaneApiBaseUrl || DEFAULT_API_BASE_URL));
  return settings;
}
