import { describe, expect, it } from 'vitest';
import { effectiveMaximum, limitReached, startingRecordLimit } from './limits';
import { normaliseProfile } from './profile';

const profile = (maxRecords: number, maxMinutes = 0) =>
  normaliseProfile({ max_records: maxRecords, max_session_minutes: maxMinutes });

describe('record limits', () => {
  it.each([
    [0, null, 0],
    [50, null, 50],
    [0, 200, 200],
    [500, 200, 200],
    [200, 200, 200],
    [50, 200, 50],
  ])('a stored limit of %i with a profile maximum of %j starts as %i', (stored, max, expected) => {
    expect(startingRecordLimit(stored, max === null ? null : profile(max))).toBe(expected);
  });

  it.each([
    [0, 0, 0],
    [30, 0, 30],
    [30, 20, 20],
    [10, 20, 10],
    [0, 20, 0],
  ])('a record limit of %i under a profile maximum of %i allows %i', (limit, max, expected) => {
    expect(effectiveMaximum(limit, profile(max))).toBe(expected);
  });

  it('stops at the maximum, and after the session minutes', () => {
    const base = { recordLimit: 50, profile: profile(0, 2), startedAt: 1_000, now: 1_000 };
    expect(limitReached({ ...base, recorded: 49 })).toBeNull();
    expect(limitReached({ ...base, recorded: 50 })).toBe('max_records_reached');
    expect(limitReached({ ...base, recorded: 1, now: 1_000 + 120_000 })).toBeNull();
    expect(limitReached({ ...base, recorded: 1, now: 1_000 + 120_001 })).toBe('max_session_minutes_reached');
  });
});

describe('profile', () => {
  it('reads the recorder group when there is one and keeps the other members', () => {
    expect(
      normaliseProfile({
        name: 'A',
        recorder: { allowed_hosts: ['*.a.test'], max_records: '5', record_only_current_tab: '0' },
      }),
    ).toMatchObject({
      name: 'A',
      allowed_hosts: ['*.a.test'],
      max_records: 5,
      max_session_minutes: 0,
      record_only_current_tab: false,
    });
  });

  it.each([
    [undefined, true],
    [1, true],
    ['1', true],
    [true, true],
    [0, false],
    ['0', false],
    [false, false],
  ])('record_only_current_tab %j reads as %j', (value, expected) => {
    expect(normaliseProfile({ record_only_current_tab: value }).record_only_current_tab).toBe(expected);
  });

  it('takes a missing or malformed host list as empty', () => {
    expect(normaliseProfile({ allowed_hosts: 'x' }).allowed_hosts).toEqual([]);
    expect(normaliseProfile(null)).toMatchObject({ allowed_hosts: [], max_records: 0 });
  });
});
