// The record and session-time limits of a recording.
import type { RecorderProfile, SaveReason } from './settings';

/** The limit stored at start: the user's, capped by the profile's maximum. */
export function startingRecordLimit(storedLimit: number, profile: RecorderProfile | null): number {
  const profileMax = profile?.max_records ?? 0;
  const limit = storedLimit || profileMax || 0;
  return profileMax > 0 && (limit === 0 || limit >= profileMax) ? profileMax : limit;
}

/** The effective maximum; 0 is none. */
export function effectiveMaximum(recordLimit: number, profile: RecorderProfile | null): number {
  const profileMax = profile?.max_records ?? 0;
  return profileMax > 0 && recordLimit > 0 ? Math.min(profileMax, recordLimit) : recordLimit;
}

export interface LimitState {
  recorded: number;
  recordLimit: number;
  profile: RecorderProfile | null;
  startedAt: number;
  now: number;
}

/** The reason a recording must stop before taking another request, or null. */
export function limitReached(state: LimitState): SaveReason | null {
  const maximum = effectiveMaximum(state.recordLimit, state.profile);
  if (maximum > 0 && state.recorded >= maximum) return 'max_records_reached';
  const minutes = state.profile?.max_session_minutes ?? 0;
  if (minutes > 0 && state.startedAt > 0 && state.now - state.startedAt > minutes * 60_000)
    return 'max_session_minutes_reached';
  return null;
}
