import { describe, expect, it } from 'vitest';
import type { RecordedRequest } from '../engine/records';
import { normaliseProfile } from '../engine/profile';
import { mergeSettings } from '../engine/settings';
import { identityText, initials } from './identity';
import { detailsText, previewText, saveCaption, statusView } from './texts';

const names = { fullName: '', firstName: '', lastName: '', email: '', loginName: '' };

describe('identity', () => {
  it.each([
    [{ fullName: 'Ada Lovelace', email: 'ada@a.test' }, 'Ada Lovelace · ada@a.test', 'AL'],
    [{ firstName: 'Ada', lastName: 'King', email: 'ada@a.test' }, 'Ada King · ada@a.test', 'AK'],
    [{ fullName: 'ada@a.test', email: 'ada@a.test' }, 'ada@a.test', 'AD'],
    [{ loginName: 'grace.hopper@a.test' }, 'grace.hopper@a.test', 'GH'],
    [{ loginName: 'grace' }, 'grace', 'GR'],
    [{}, '', '--'],
  ])('%j reads %j with initials %j', (given, text, letters) => {
    expect(identityText({ ...names, ...given })).toBe(text);
    expect(initials({ ...names, ...given })).toBe(letters);
  });
});

describe('status block', () => {
  const signedIn = {
    token: 't',
    profile: normaliseProfile({ allowed_hosts: ['a.test', 'b.test'], max_records: 0 }),
  };

  it('asks for a sign-in when signed out', () => {
    expect(statusView(mergeSettings({})).headline).toBe('Please sign in');
  });

  it('counts against the limit while recording, or shows the bare count', () => {
    const view = statusView(
      mergeSettings({ ...signedIn, isRecording: true, recordedCount: 3, recordLimit: 50 }),
    );
    expect(view).toMatchObject({ headline: 'Recording', counter: '3/50', caption: 'Captured requests' });
    expect(statusView(mergeSettings({ ...signedIn, isRecording: true, recordedCount: 3 })).counter).toBe('3');
  });

  it('shows the mode, the host rules and the last result when idle', () => {
    const view = statusView(mergeSettings({ ...signedIn, lastSendResult: 'Discarded' }));
    expect(view).toMatchObject({
      headline: 'Standby',
      caption: 'Ready to start recording',
      lines: ['Discarded'],
    });
    expect(view.facts).toEqual([
      { label: 'Mode:', value: 'Current tab' },
      { label: 'Allowed hosts:', value: '2', tooltip: 'a.test\nb.test' },
    ]);
  });
});

describe('details, preview and caption', () => {
  it('details the account and the recording in developer mode', () => {
    const settings = mergeSettings({
      token: 't',
      userId: 'u1',
      complientMode: 1,
      isRecording: true,
      recordingSessionId: 'rec_1',
      recordedCount: 2,
      profile: normaliseProfile({ allowed_hosts: ['*'], max_records: 9 }),
    });
    expect(detailsText(settings)).toBe(
      'Authenticated\nUser ID: u1\nCompliant Mode: ON\nRecord Mode: Current tab only\n\nRecording ON\nSession: rec_1\nRecorded: 2\n\nProfile Loaded\nAllowed Hosts: 1\nMax Records: 9',
    );
    expect(detailsText(mergeSettings({ loginCookieToken: 'c' }))).toBe(
      'Saved session exists, token missing\n\nRecording OFF',
    );
  });

  it('previews 30 records and counts the others', () => {
    const records = Array.from({ length: 45 }, (_, i) => ({
      method: 'GET',
      status: 200,
      url: `https://a.test/${i}`,
    }));
    const lines = previewText(records as RecordedRequest[]).split('\n');
    expect(lines.slice(0, 3)).toEqual(['Recorded: 45', '', 'GET 200 https://a.test/0']);
    expect(lines.filter((line) => line.startsWith('GET'))).toHaveLength(30);
    expect(lines.slice(-2)).toEqual(['', '... 15 more']);
  });

  it.each([
    [
      'manual_stop',
      4,
      'Recording stopped. Captured requests: 4. You can save the captured records or discard them.',
    ],
    [
      'max_records_reached',
      50,
      'Maximum records reached. Recording was stopped automatically. You can save the captured records or discard them.',
    ],
    [
      'max_session_minutes_reached',
      5,
      'Maximum session time reached. Recording was stopped automatically. You can save the captured records or discard them.',
    ],
  ])('captions the save dialog for %s', (reason, count, caption) => {
    expect(saveCaption(reason, count)).toBe(caption);
  });
});
