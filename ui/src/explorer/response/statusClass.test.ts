import { expect, it } from 'vitest';
import { statusClass, type StatusClass } from './statusClass';

it.each<[number, StatusClass]>([
  [200, 'success'],
  [204, 'success'],
  [299, 'success'],
  [300, 'warning'],
  [302, 'warning'],
  [399, 'warning'],
  [400, 'error'],
  [404, 'error'],
  [500, 'error'],
  [0, 'default'],
  [101, 'default'],
  [199, 'default'],
])('status %d is %s', (status, expected) => {
  expect(statusClass(status)).toBe(expected);
});
