import { expect, it } from 'vitest';
import { sizeText } from './sizeText';

it.each([
  [0, '0 B'],
  [512, '512 B'],
  [1023, '1023 B'],
  [1024, '1.0 KB'],
  [1536, '1.5 KB'],
  [1048576, '1.0 MB'],
  [2 * 1048576, '2.0 MB'],
  [20 * 1048576 + 52429, '20.1 MB'],
])('%d bytes read %s', (bytes, expected) => {
  expect(sizeText(bytes)).toBe(expected);
});
