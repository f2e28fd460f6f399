import { afterEach, expect, it, vi } from 'vitest';
import { installSaveShortcut } from './saveShortcut';

let remove = () => undefined as void;
afterEach(() => {
  remove();
  document.body.innerHTML = '';
});

const press = (init: KeyboardEventInit) => {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });
  document.activeElement?.dispatchEvent(event);
  return event;
};

it('takes Ctrl/Cmd+S before the page, commits the focused field, then saves', async () => {
  const order: string[] = [];
  const save = vi.fn(async () => void order.push('save'));
  remove = installSaveShortcut(save);
  const field = document.createElement('input');
  field.addEventListener('blur', () => order.push('field committed'));
  const pageHandler = vi.fn();
  field.addEventListener('keydown', pageHandler);
  document.body.append(field);
  field.focus();

  const event = press({ key: 's', code: 'KeyS', ctrlKey: true });
  expect(event.defaultPrevented).toBe(true);
  expect(pageHandler).not.toHaveBeenCalled();
  await vi.waitFor(() => expect(save).toHaveBeenCalledOnce());
  expect(order).toEqual(['field committed', 'save']);
  expect(document.activeElement).toBe(field);
});

it.each([
  ['Cmd+S', { key: 's', code: 'KeyS', metaKey: true }, true],
  ['Ctrl+S in the Hebrew layout', { key: 'ד', code: 'KeyS', ctrlKey: true }, true],
  ['S alone', { key: 's', code: 'KeyS' }, false],
  ['Ctrl+Shift+S', { key: 'S', code: 'KeyS', ctrlKey: true, shiftKey: true }, false],
])('%s', async (_, init, saves) => {
  const save = vi.fn(async () => undefined);
  remove = installSaveShortcut(save);
  expect(press(init).defaultPrevented).toBe(saves);
  await new Promise((resolve) => setTimeout(resolve));
  expect(save).toHaveBeenCalledTimes(saves ? 1 : 0);
});
