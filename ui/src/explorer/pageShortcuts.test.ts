import { afterEach, expect, it, vi } from 'vitest';
import { installPageShortcuts } from './pageShortcuts';

let remove = () => undefined as void;
afterEach(() => {
  remove();
  document.body.innerHTML = '';
});

it.each([
  ['Ctrl+K', { key: 'k', code: 'KeyK', ctrlKey: true }, 'palette'],
  ['Cmd+K', { key: 'k', code: 'KeyK', metaKey: true }, 'palette'],
  ['Ctrl+K in the Hebrew layout', { key: 'ל', code: 'KeyK', ctrlKey: true }, 'palette'],
  ['Ctrl+W', { key: 'w', code: 'KeyW', ctrlKey: true }, 'close'],
  ['Cmd+W', { key: 'w', code: 'KeyW', metaKey: true }, 'close'],
  ['F4 alone', { key: 'F4', code: 'F4' }, 'close'],
  ['Ctrl+F4', { key: 'F4', code: 'F4', ctrlKey: true }, 'close'],
  ['Shift+F4', { key: 'F4', code: 'F4', shiftKey: true }, 'close'],
  ['K alone', { key: 'k', code: 'KeyK' }, null],
  ['W alone', { key: 'w', code: 'KeyW' }, null],
  ['Ctrl+Shift+W', { key: 'W', code: 'KeyW', ctrlKey: true, shiftKey: true }, null],
  ['Ctrl+Alt+K', { key: 'k', code: 'KeyK', ctrlKey: true, altKey: true }, null],
])('%s, pressed in a text field', (_, init, expected) => {
  const togglePalette = vi.fn();
  const closeActiveTab = vi.fn();
  remove = installPageShortcuts({ togglePalette, closeActiveTab });
  const field = document.createElement('input');
  const pageHandler = vi.fn();
  field.addEventListener('keydown', pageHandler);
  document.body.append(field);
  field.focus();

  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  field.dispatchEvent(event);

  expect(togglePalette).toHaveBeenCalledTimes(expected === 'palette' ? 1 : 0);
  expect(closeActiveTab).toHaveBeenCalledTimes(expected === 'close' ? 1 : 0);
  // A page shortcut reaches neither the field nor the browser.
  expect(event.defaultPrevented).toBe(expected !== null);
  expect(pageHandler).toHaveBeenCalledTimes(expected === null ? 1 : 0);
});

it('acts once for a key held down', () => {
  const closeActiveTab = vi.fn();
  remove = installPageShortcuts({ togglePalette: vi.fn(), closeActiveTab });
  for (const repeat of [false, true, true])
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F4', repeat, cancelable: true }));
  expect(closeActiveTab).toHaveBeenCalledOnce();
});
