import { beforeEach, describe, expect, it } from 'vitest';
import { row } from '../../test/records';
import { GLOBAL_VARIABLES_KEY, readRows } from '../lib/storage';
import { useGlobalVariables } from './globalVariables';

describe('global variables', () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ['missing', null, []],
    ['not JSON', '{oops', []],
    ['an object', '{"key":"a"}', []],
    [
      'mixed entries',
      '[{"key":"a","value":1},{"value":"x"},7,{"key":"b","enabled":false}]',
      [row('a', '1'), row('b', '', false)],
    ],
  ])('reads %s', (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem(GLOBAL_VARIABLES_KEY, stored);
    expect(readRows(GLOBAL_VARIABLES_KEY)).toEqual(expected);
  });

  it('upserts the first row with the key, enabling it, or appends', () => {
    const store = useGlobalVariables.getState();
    store.setVariables([row('url', 'old', false), row('url', 'second')]);
    store.upsert('url', 'new');
    store.upsert('other', 'x');
    expect(useGlobalVariables.getState().variables).toEqual([
      row('url', 'new'),
      row('url', 'second'),
      row('other', 'x'),
    ]);
    expect(readRows(GLOBAL_VARIABLES_KEY)).toEqual(useGlobalVariables.getState().variables);
  });
});
