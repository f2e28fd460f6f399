import { expect, it } from 'vitest';
import { ByteCollector } from './bytes';

const chunks = [new Uint8Array([1, 2, 3]), new Uint8Array([4]), new Uint8Array([5, 6])];

it.each([
  ['no announced size', 0],
  ['the exact size', 6],
  ['a smaller size than arrives', 4],
  ['a larger size than arrives', 9],
])('gathers every byte in order with %s', (_, expected) => {
  const collector = new ByteCollector(expected);
  for (const chunk of chunks) collector.add(chunk);
  expect([...collector.bytes()]).toEqual([1, 2, 3, 4, 5, 6]);
});
