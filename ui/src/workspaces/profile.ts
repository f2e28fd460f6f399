// The account profile, read once and shared by the user menu and the invite panel.
import { useQuery } from '@tanstack/react-query';
import { fetchProfile, type AccountProfile, type WorkspaceSeat } from '../api/workspaces';

export const PROFILE_KEY = ['profile'] as const;
const PROFILE_FRESH_MS = 300_000;

export function useProfile() {
  return useQuery({ queryKey: PROFILE_KEY, queryFn: fetchProfile, staleTime: PROFILE_FRESH_MS });
}

/** The nick name, else the e-mail address, else "User". */
export function displayName(profile: AccountProfile | undefined): string {
  return profile?.nick_name || profile?.email || 'User';
}

/** The avatar's letter: the first code point in capitals, so a leading emoji stays whole. */
export function avatarLetter(name: string): string {
  const first = name.codePointAt(0);
  return first === undefined ? '' : String.fromCodePoint(first).toUpperCase();
}

export interface SeatMap {
  wsId: string;
  seats: WorkspaceSeat[];
}

/** Only the first workspace of the profile counts. */
export function seatMap(profile: AccountProfile | undefined): SeatMap {
  const first = Object.entries(profile?.workspace ?? {})[0];
  return first ? { wsId: first[0], seats: first[1] } : { wsId: '', seats: [] };
}

/** Inviting is for the owner sitting in their workspace, unless the profile switches it off. */
export function inviteAllowed(profile: AccountProfile | undefined): boolean {
  if (!profile || profile.enable_invite === false) return false;
  return seatMap(profile).seats.some((seat) => seat.is_my_seat === 1 && seat.is_owner === 1);
}

export const isEmptySeat = (seat: WorkspaceSeat): boolean =>
  seat.user_id === null || seat.user_id === undefined;
