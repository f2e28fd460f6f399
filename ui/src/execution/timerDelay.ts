// Timers take at most a signed 32-bit delay; a longer one would fire at once.
const LONGEST_TIMER_MS = 2 ** 31 - 1;

export const timerDelay = (ms: number): number => Math.min(ms, LONGEST_TIMER_MS);
