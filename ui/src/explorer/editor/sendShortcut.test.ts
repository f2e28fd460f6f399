import { afterEach, describe, expect, it, vi } from 'vitest';
import { installSendShortcut, isSendShortcut } from './sendShortcut';

const key = (init: KeyboardEventInit) =>
  new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init });

describe('isSendShortcut', () => {
  it.each([
    [{ ctrlKey: true, key: 'Enter', code: 'Enter' }, true],
    [{ metaKey: true, key: 'Enter', code: 'Enter' }, true],
    [{ ctrlKey: true, key: 'Enter', code: 'NumpadEnter' }, true],
    [{ ctrlKey: true, key: 'Unidentified', code: 'Enter' }, true],
    [{ key: 'Enter', code: 'Enter' }, false],
    [{ ctrlKey: true, shiftKey: true, key: 'Enter', code: 'Enter' }, false],
    [{ ctrlKey: true, altKey: true, key: 'Enter', code: 'Enter' }, false],
    [{ ctrlKey: true, key: 's', code: 'KeyS' }, false],
  ])('%j → %s', (init, expected) => {
    expect(isSendShortcut(key(init))).toBe(expected);
  });
});

describe('installSendShortcut', () => {
  let remove = () => {};
  afterEach(() => remove());

  it('sends once per press, not on auto-repeat, ahead of the focused element', () => {
    const send = vi.fn();
    const inner = vi.fn();
    remove = installSendShortcut(() => true, send);
    const field = document.body.appendChild(document.createElement('textarea'));
    field.addEventListener('keydown', inner);
    const press = key({ ctrlKey: true, key: 'Enter', code: 'Enter' });
    field.dispatchEvent(press);
    field.dispatchEvent(key({ ctrlKey: true, key: 'Enter', code: 'Enter', repeat: true }));
    expect(send).toHaveBeenCalledTimes(1);
    expect(press.defaultPrevented).toBe(true);
    expect(inner).not.toHaveBeenCalled();
    field.remove();
  });

  it('lets the key through when there is nothing to send', () => {
    const send = vi.fn();
    remove = installSendShortcut(() => false, send);
    const press = key({ ctrlKey: true, key: 'Enter', code: 'Enter' });
    window.dispatchEvent(press);
    expect(send).not.toHaveBeenCalled();
    expect(press.defaultPrevented).toBe(false);
  });

  it('is gone once removed', () => {
    const send = vi.fn();
    installSendShortcut(() => true, send)();
    window.dispatchEvent(key({ ctrlKey: true, key: 'Enter', code: 'Enter' }));
    expect(send).not.toHaveBeenCalled();
  });
});
