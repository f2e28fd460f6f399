/** What the per-request timeout field's text does to the stored timeout. */
export type TimeoutInput = { kind: 'set'; timeout: number | null } | { kind: 'unchanged' };

/**
 * Empty clears the timeout (the global one applies); a finite number sets it, at least 1 second;
 * anything else (half-typed or not a number) leaves the stored value as it was, so a stray
 * character can never store NaN or Infinity.
 */
export function readTimeoutInput(text: string): TimeoutInput {
  const trimmed = text.trim();
  if (trimmed === '') return { kind: 'set', timeout: null };
  const seconds = Number(trimmed);
  if (!Number.isFinite(seconds)) return { kind: 'unchanged' };
  return { kind: 'set', timeout: Math.max(1, seconds) };
}
