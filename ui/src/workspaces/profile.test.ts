import { describe, expect, it } from 'vitest';
import { toAccountProfile, type AccountProfile } from '../api/workspaces';
import { avatarLetter, displayName, inviteAllowed, seatMap } from './profile';

const owner = { idx: 0, user_id: 'u1', is_my_seat: 1, is_owner: 1 };
const profile = (members: Record<string, unknown>): AccountProfile =>
  toAccountProfile({ email: 'a@b.co', workspace: { w1: [owner, { idx: 1, user_id: null }] }, ...members });

describe('invite rule', () => {
  it.each([
    ['the owner sitting in the workspace', profile({}), true],
    ['enable_invite true', profile({ enable_invite: true }), true],
    ['enable_invite false, even for the owner', profile({ enable_invite: false }), false],
    ['an own seat that is not the owner', profile({ workspace: { w1: [{ ...owner, is_owner: 0 }] } }), false],
    ['the owner seat that is not mine', profile({ workspace: { w1: [{ ...owner, is_my_seat: 0 }] } }), false],
    ['no workspace', profile({ workspace: {} }), false],
    ['no profile yet', undefined, false],
  ])('%s', (_, given, allowed) => {
    expect(inviteAllowed(given)).toBe(allowed);
  });

  it('reads only the first workspace, its seats in the order received', () => {
    const map = seatMap(profile({ workspace: { w2: [{ idx: 3 }, { idx: 1 }], w1: [owner] } }));
    expect(map.wsId).toBe('w2');
    expect(map.seats.map((s) => s.idx)).toEqual([3, 1]);
    expect(seatMap(profile({ workspace: {} }))).toEqual({ wsId: '', seats: [] });
  });
});

describe('display name and avatar letter', () => {
  it.each([
    [{ nick_name: 'ann', email: 'a@b.co' }, 'ann', 'A'],
    [{ email: 'bob@b.co' }, 'bob@b.co', 'B'],
    [{ email: '' }, 'User', 'U'],
    [{ nick_name: '🦊 Fox', email: 'f@b.co' }, '🦊 Fox', '🦊'],
    [{ nick_name: 'émile' }, 'émile', 'É'],
  ])('%o reads %s with the letter %s', (members, name, letter) => {
    const shown = displayName(toAccountProfile(members));
    expect(shown).toBe(name);
    expect(avatarLetter(shown)).toBe(letter);
  });
});
