import { describe, expect, it } from 'vitest';
import { newCollection } from '../../workspace/factories';
import { newRequestCollectionId } from './newRequestPlace';

const first = { ...newCollection('First'), id: 'c1' };
const second = { ...newCollection('Second'), id: 'c2' };

describe('newRequestCollectionId', () => {
  it.each([
    ['the active collection', 'c2', [first, second], 'c2'],
    ['the first collection when none is active', null, [first, second], 'c1'],
    ['the first collection when the active one is gone', 'deleted', [first, second], 'c1'],
    ['no collection when there is none', 'deleted', [], null],
  ])('%s', (_name, active, collections, expected) => {
    expect(newRequestCollectionId(active, collections)).toBe(expected);
  });
});
