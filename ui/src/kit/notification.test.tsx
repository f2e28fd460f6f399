import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { close, NotificationBar, show, useNotificationStore } from './notification';
import { initTestLocalization } from '../../test/localization';

describe('notification', () => {
  beforeAll(() => initTestLocalization());
  afterEach(() => {
    act(() => close());
    cleanup();
    vi.useRealTimers();
  });

  it.each([
    ['plain', undefined, 6_000],
    ['with an action', { label: 'Retry', onClick: () => {} }, 12_000],
  ])('a %s notification hides after its time, not on a click elsewhere', (_name, action, duration) => {
    vi.useFakeTimers();
    render(
      <>
        <button>elsewhere</button>
        <NotificationBar />
      </>,
    );
    act(() => show('Saved', 'success', action));
    expect(screen.getByRole('alert').textContent).toContain('Saved');
    fireEvent.click(screen.getByText('elsewhere'));
    act(() => vi.advanceTimersByTime(duration - 1));
    expect(useNotificationStore.getState().open).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(useNotificationStore.getState().open).toBe(false);
  });

  it('gives a new message its full time while another is open', () => {
    vi.useFakeTimers();
    render(<NotificationBar />);
    act(() => show('First'));
    act(() => vi.advanceTimersByTime(5_000));
    act(() => show('Second'));
    act(() => vi.advanceTimersByTime(5_999));
    expect(useNotificationStore.getState()).toMatchObject({ open: true, message: 'Second' });
    act(() => vi.advanceTimersByTime(1));
    expect(useNotificationStore.getState().open).toBe(false);
  });

  it('runs the action and closes', () => {
    const onClick = vi.fn();
    render(<NotificationBar />);
    act(() => show('Exported', 'success', { label: 'Open in Corvane', onClick }));
    fireEvent.click(screen.getByRole('button', { name: 'Open in Corvane' }));
    expect(onClick).toHaveBeenCalledOnce();
    expect(useNotificationStore.getState().open).toBe(false);
  });
});
