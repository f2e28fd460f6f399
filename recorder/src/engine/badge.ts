// The toolbar button: badge, icon and title follow the recording state and the active tab.
import { iconSet } from '../manifest';
import { hostAllowed, splitHostRules } from './hostRules';
import type { RecorderSettings } from './settings';

export interface BadgeState {
  text: string;
  color: string;
  recordingIcon: boolean;
  extraLine: string;
}

export interface ActiveTab {
  id?: number;
  url?: string;
}

function activeTabRecorded(settings: RecorderSettings, tab: ActiveTab | null): boolean {
  if (!tab?.url) return true;
  let url: URL;
  try {
    url = new URL(tab.url);
  } catch {
    return true;
  }
  if (
    settings.recordOnlyCurrentTab &&
    settings.currentRecordingTabId !== null &&
    tab.id !== settings.currentRecordingTabId
  )
    return false;
  const rules = [settings.profile?.allowed_hosts ?? [], splitHostRules(settings.hostFilter)];
  if (!rules.every((list) => hostAllowed(list, url.hostname))) return false;
  try {
    return new URL(settings.corvaneApiBaseUrl).host !== url.host;
  } catch {
    return true;
  }
}

export function badgeState(settings: RecorderSettings, activeTab: ActiveTab | null): BadgeState {
  if (settings.isRecording) {
    return activeTabRecorded(settings, activeTab)
      ? { text: 'REC', color: '#d00000', recordingIcon: true, extraLine: '' }
      : { text: 'NO', color: '#cc7a00', recordingIcon: true, extraLine: 'Current tab is not being recorded' };
  }
  if (settings.pendingSaveReason === 'max_records_reached')
    return {
      text: 'MAX',
      color: '#f59e0b',
      recordingIcon: false,
      extraLine: 'Recording stopped: maximum records reached',
    };
  if (settings.pendingSaveReason === 'max_session_minutes_reached')
    return {
      text: 'TIME',
      color: '#f59e0b',
      recordingIcon: false,
      extraLine: 'Recording stopped: maximum session time reached',
    };
  const extraLine = settings.pendingSaveReason ? 'Recording stopped - ready to save' : '';
  return { text: '', color: '', recordingIcon: false, extraLine };
}

export function titleText(settings: RecorderSettings, extraLine: string): string {
  const hosts = settings.profile?.allowed_hosts ?? [];
  return [
    'Corvane Recorder',
    `Recording: ${settings.isRecording ? 'ON' : 'OFF'}`,
    `Recorded: ${settings.recordedCount}`,
    `Allowed hosts: ${hosts.includes('*') ? 'All' : hosts.length}`,
    `Mode: ${settings.recordOnlyCurrentTab ? 'Current tab only' : 'All tabs'}`,
    extraLine,
  ]
    .filter(Boolean)
    .join('\n');
}

async function activeTab(): Promise<ActiveTab | null> {
  try {
    const [tab] = await chrome.tabs.query({ active: true, lastFocusedWindow: true });
    return tab ?? null;
  } catch {
    return null;
  }
}

// What this worker last gave the toolbar button: a recording refreshes the title with every
// record, and setting the same icon again makes the browser load and decode its four images.
let shown: { text?: string; color?: string; icon?: string; title?: string } = {};

export async function applyBadge(settings: RecorderSettings): Promise<void> {
  const state = badgeState(settings, await activeTab());
  const next = {
    text: state.text,
    color: state.color || shown.color,
    icon: state.recordingIcon ? 'recording' : 'icon',
    title: titleText(settings, state.extraLine),
  };
  const last = shown;
  shown = next;
  await Promise.all([
    next.text !== last.text ? chrome.action.setBadgeText({ text: next.text }) : undefined,
    next.color && next.color !== last.color
      ? chrome.action.setBadgeBackgroundColor({ color: next.color })
      : undefined,
    next.icon !== last.icon ? chrome.action.setIcon({ path: iconSet(next.icon) }) : undefined,
    next.title !== last.title ? chrome.action.setTitle({ title: next.title }) : undefined,
  ]);
}
