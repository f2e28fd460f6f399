import { describe, expect, it } from 'vitest';
import { badgeState, titleText } from './badge';
import { normaliseProfile } from './profile';
import { mergeSettings, type RecorderSettings } from './settings';

const recording = (overrides: Partial<RecorderSettings> = {}) =>
  mergeSettings({
    isRecording: true,
    currentRecordingTabId: 1,
    corvaneApiBaseUrl: 'http://corvane.test:8080/v7',
    ...overrides,
  });

describe('badge', () => {
  it.each<[string, RecorderSettings, { id?: number; url?: string } | null, string]>([
    ['idle', mergeSettings({}), null, ''],
    ['a manual stop pending', mergeSettings({ pendingSaveReason: 'manual_stop' }), null, ''],
    ['the record limit', mergeSettings({ pendingSaveReason: 'max_records_reached' }), null, 'MAX'],
    ['the time limit', mergeSettings({ pendingSaveReason: 'max_session_minutes_reached' }), null, 'TIME'],
    ['recording the active tab', recording(), { id: 1, url: 'https://a.test/' }, 'REC'],
    ['an active tab without address', recording(), { id: 2 }, 'REC'],
    ['another tab in current-tab mode', recording(), { id: 2, url: 'https://a.test/' }, 'NO'],
    [
      'another tab in all-tabs mode',
      recording({ recordOnlyCurrentTab: false }),
      { id: 2, url: 'https://a.test/' },
      'REC',
    ],
    [
      'a host outside the rules',
      recording({ hostFilter: 'b.test' }),
      { id: 1, url: 'https://a.test/' },
      'NO',
    ],
    ['the Corvane server', recording(), { id: 1, url: 'http://corvane.test:8080/api-explorer' }, 'NO'],
  ])('%s', (_name, settings, tab, text) => {
    expect(badgeState(settings, tab).text).toBe(text);
  });

  it('names the state in the title', () => {
    const settings = recording({ recordedCount: 4, profile: normaliseProfile({ allowed_hosts: ['*'] }) });
    expect(titleText(settings, badgeState(settings, { id: 2, url: 'https://a.test/' }).extraLine)).toBe(
      'Corvane Recorder\nRecording: ON\nRecorded: 4\nAllowed hosts: All\nMode: Current tab only\nCurrent tab is not being recorded',
    );
  });
});
