import { describe, expect, it } from 'vitest';
import { coalesced } from './coalesce';

describe('coalesced work', () => {
  it('runs once more after the run in flight, however often it was asked meanwhile', async () => {
    let runs = 0;
    let release: () => void = () => undefined;
    const work = coalesced(async () => {
      runs += 1;
      if (runs === 1) await new Promise<void>((resolve) => (release = resolve));
    });
    const first = work();
    const later = [work(), work(), work()];
    release();
    await Promise.all([first, ...later]);
    expect(runs).toBe(2);
    await work();
    expect(runs).toBe(3);
  });
});
