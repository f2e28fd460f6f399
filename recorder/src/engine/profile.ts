// The recorder settings of a "/profile" answer, normalised; its other members stay as received.
import type { RecorderProfile } from './settings';

function asFlag(value: unknown): boolean {
  if (value === 0 || value === '0' || value === false) return false;
  return value === undefined || value === null || value === 1 || value === '1' || value === true;
}

function asCount(value: unknown): number {
  const number = Number(value);
  return Number.isFinite(number) && number > 0 ? number : 0;
}

export function normaliseProfile(answer: unknown): RecorderProfile {
  const profile = (answer && typeof answer === 'object' ? answer : {}) as Record<string, unknown>;
  const nested = profile.recorder;
  const source = (nested && typeof nested === 'object' ? nested : profile) as Record<string, unknown>;
  return {
    ...profile,
    allowed_hosts: Array.isArray(source.allowed_hosts) ? source.allowed_hosts.map(String) : [],
    max_records: asCount(source.max_records),
    max_session_minutes: asCount(source.max_session_minutes),
    record_only_current_tab: asFlag(source.record_only_current_tab),
  };
}
