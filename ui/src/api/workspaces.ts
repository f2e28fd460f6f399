// The account profile with its seat map, and the two invitation calls.
import { apiClient } from './client';

export interface WorkspaceSeat {
  idx: number;
  /** null or absent for an empty seat */
  user_id?: unknown;
  nick_name?: string;
  email?: string;
  is_my_seat: number;
  is_owner: number;
}

export interface AccountProfile {
  email: string;
  nick_name?: string;
  enable_invite?: boolean;
  /** One member per shared workspace: its id, then its seats in the order received. */
  workspace: Record<string, WorkspaceSeat[]>;
}

function dataOf(answer: unknown): Record<string, unknown> {
  const data = (answer as { data?: unknown } | undefined)?.data;
  return data && typeof data === 'object' && !Array.isArray(data) ? (data as Record<string, unknown>) : {};
}

const textOr = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);

function toSeat(raw: unknown): WorkspaceSeat | null {
  if (!raw || typeof raw !== 'object') return null;
  const seat = raw as Record<string, unknown>;
  if (typeof seat.idx !== 'number' || !Number.isInteger(seat.idx) || seat.idx < 0) return null;
  return {
    idx: seat.idx,
    user_id: seat.user_id ?? null,
    nick_name: textOr(seat.nick_name),
    email: textOr(seat.email),
    is_my_seat: seat.is_my_seat === 1 ? 1 : 0,
    is_owner: seat.is_owner === 1 ? 1 : 0,
  };
}

/** The profile as the screens read it: unreadable members count as absent. */
export function toAccountProfile(data: Record<string, unknown>): AccountProfile {
  const seatMap: Record<string, WorkspaceSeat[]> = {};
  const raw = data.workspace;
  if (raw && typeof raw === 'object' && !Array.isArray(raw)) {
    for (const [wsId, seats] of Object.entries(raw as Record<string, unknown>)) {
      seatMap[wsId] = Array.isArray(seats)
        ? seats.map(toSeat).filter((s): s is WorkspaceSeat => s !== null)
        : [];
    }
  }
  return {
    email: textOr(data.email) ?? '',
    nick_name: textOr(data.nick_name),
    enable_invite: typeof data.enable_invite === 'boolean' ? data.enable_invite : undefined,
    workspace: seatMap,
  };
}

export async function fetchProfile(): Promise<AccountProfile> {
  return toAccountProfile(dataOf(await apiClient().get('/profile')));
}

/** The invitation calls check the whole envelope, not just the status. */
function validEnvelope(
  answer: unknown,
): answer is { code: number; http_code: number; msg: string; data?: unknown } {
  if (!answer || typeof answer !== 'object') return false;
  const { code, http_code, msg } = answer as Record<string, unknown>;
  return typeof code === 'number' && typeof http_code === 'number' && typeof msg === 'string';
}

export async function createInvite(wsId: string, idx: number): Promise<string> {
  const answer = await apiClient().post('/invite_workspace', { ws_id: wsId, idx });
  const data = validEnvelope(answer) ? answer.data : undefined;
  const inviteId =
    data && typeof data === 'object' && !Array.isArray(data)
      ? (data as Record<string, unknown>).invite_id
      : undefined;
  if (typeof inviteId !== 'string' || inviteId === '')
    throw new Error('invite_workspace did not return an invite_id');
  return inviteId;
}

export async function joinWorkspace(inviteId: string): Promise<void> {
  const answer = await apiClient().post('/join_workspace', { invite_id: inviteId });
  if (!validEnvelope(answer)) throw new Error('join_workspace answered without a valid envelope');
}
