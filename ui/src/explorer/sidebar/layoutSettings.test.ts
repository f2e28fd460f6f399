import { afterEach, describe, expect, it } from 'vitest';
import { SIDEBAR_COLLAPSED_KEY } from '../../lib/storage';
import { parseCollapsed, parseWidth, readCollapsed, writeCollapsed } from './layoutSettings';

describe('sidebar width', () => {
  it.each([
    [null, 280],
    ['', 280],
    ['abc', 280],
    ['150', 280],
    ['199.5', 280],
    ['200', 200],
    ['333', 333],
    ['560', 560],
    ['900', 560],
    ['Infinity', 280],
  ])('%s gives %d', (stored, width) => expect(parseWidth(stored)).toBe(width));
});

describe('collapsed nodes', () => {
  afterEach(() => localStorage.clear());

  it.each([
    [null, []],
    ['not json', []],
    ['[1,2]', []],
    ['"collection:a"', []],
    ['null', []],
    ['{"collection:a":true,"folder:b":true,"folder:c":false}', ['collection:a', 'folder:b']],
  ])('%s', (stored, keys) => expect([...parseCollapsed(stored)]).toEqual(keys));

  it('are stored as an object of keys set to true, and expanding removes the key', () => {
    writeCollapsed(new Set(['collection:a', 'folder:b'] as const));
    expect(JSON.parse(localStorage.getItem(SIDEBAR_COLLAPSED_KEY)!)).toEqual({
      'collection:a': true,
      'folder:b': true,
    });
    writeCollapsed(new Set(['folder:b'] as const));
    expect(localStorage.getItem(SIDEBAR_COLLAPSED_KEY)).toBe('{"folder:b":true}');
    expect([...readCollapsed()]).toEqual(['folder:b']);
  });
});
