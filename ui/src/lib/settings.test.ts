import { afterEach, describe, expect, it } from 'vitest';
import { GLOBAL_TIMEOUT_KEY } from './storage';
import {
  globalTimeoutFieldText,
  globalTimeoutFromField,
  readGlobalTimeout,
  writeGlobalTimeout,
} from './settings';

afterEach(() => localStorage.clear());

describe('the global time-out field', () => {
  it.each([
    ['', null],
    ['   ', null],
    ['30', 30],
    [' 2.5 ', 2.5],
    ['0', 4800],
    ['-3', 4800],
    ['abc', 4800],
    ['Infinity', 4800],
  ])('an entry of %j stores %j', (entry, stored) => {
    expect(globalTimeoutFromField(entry)).toBe(stored);
  });

  it.each([
    [null, '4800'],
    ['none', ''],
    ['30', '30'],
    ['0.5', '0.5'],
  ])('a stored %j shows %j', (stored, shown) => {
    if (stored !== null) localStorage.setItem(GLOBAL_TIMEOUT_KEY, stored);
    expect(globalTimeoutFieldText()).toBe(shown);
  });

  it('an entry written and read back is what the send uses', () => {
    writeGlobalTimeout(globalTimeoutFromField(''));
    expect(readGlobalTimeout()).toBeNull();
    expect(globalTimeoutFieldText()).toBe('');
    writeGlobalTimeout(globalTimeoutFromField('-3'));
    expect(localStorage.getItem(GLOBAL_TIMEOUT_KEY)).toBe('4800');
    expect(readGlobalTimeout()).toBe(4800);
  });
});
