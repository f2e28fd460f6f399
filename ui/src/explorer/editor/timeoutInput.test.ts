import { describe, expect, it } from 'vitest';
import { readTimeoutInput } from './timeoutInput';

describe('readTimeoutInput', () => {
  it.each([
    ['30', 30],
    [' 30 ', 30],
    ['2.5', 2.5],
    ['0', 1],
    ['0.2', 1],
    ['-5', 1],
    ['1e3', 1000],
  ])('%j stores %d seconds', (text, timeout) => {
    expect(readTimeoutInput(text)).toEqual({ kind: 'set', timeout });
  });

  it.each(['', '   '])('%j stores none', (text) => {
    expect(readTimeoutInput(text)).toEqual({ kind: 'set', timeout: null });
  });

  it.each(['abc', '1-', 'Infinity', '-Infinity', 'NaN', '1e999', '--1', '12s'])(
    '%j leaves the stored value unchanged',
    (text) => {
      expect(readTimeoutInput(text)).toEqual({ kind: 'unchanged' });
    },
  );
});
