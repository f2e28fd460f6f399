import { afterEach, expect, it, vi } from 'vitest';
import { copyToClipboard } from './clipboard';

afterEach(() => vi.unstubAllGlobals());

it.each([
  ['direct write', async () => undefined, true, true],
  ['refused direct write, working fallback', async () => Promise.reject(new Error('denied')), true, true],
  ['both ways failing', async () => Promise.reject(new Error('denied')), false, false],
])('%s', async (_name, writeText, fallbackWorks, expected) => {
  vi.stubGlobal('navigator', { clipboard: { writeText } });
  document.execCommand = vi.fn(() => fallbackWorks);
  expect(await copyToClipboard('text')).toBe(expected);
  expect(document.querySelector('textarea')).toBeNull();
});
