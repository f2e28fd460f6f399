// Figures and ratios as the benches print them: each ratio beside its goal and whether it is met.
export const median = (values: number[]) => quantile(values, 0.5);

export function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

export const ms = (value: number) => `${value.toFixed(value < 10 ? 2 : 0)} ms`;

/** Prints "what: small vs large, ratio r (goal ≤ g: met)". */
export function reportRatio(
  what: string,
  small: number,
  large: number,
  goal: number,
  unit = ms,
) {
  const ratio = large / small;
  console.log(
    `${what}: ${unit(small)} vs ${unit(large)}, ratio ${ratio.toFixed(2)} (goal <= ${goal}: ${ratio <= goal ? "met" : "NOT met"})`,
  );
}
