import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { confirm, ConfirmDialog } from './confirm';
import { initTestLocalization } from '../../test/localization';

describe('confirm', () => {
  beforeAll(() => initTestLocalization());
  afterEach(cleanup);

  async function ask() {
    render(<ConfirmDialog />);
    let answer!: Promise<boolean>;
    act(() => {
      answer = confirm({
        title: 'Delete Request',
        message: 'Sure?',
        confirmLabel: 'Delete',
        destructive: true,
      });
    });
    await screen.findByRole('dialog');
    return { answer };
  }

  it('resolves true on the confirm button, which has the focus', async () => {
    const { answer } = await ask();
    const confirmButton = screen.getByRole('button', { name: 'Delete' });
    expect(document.activeElement).toBe(confirmButton);
    await userEvent.click(confirmButton);
    expect(await answer).toBe(true);
  });

  it('resolves false on the cancel button', async () => {
    const { answer } = await ask();
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(await answer).toBe(false);
  });

  it('resolves false on Escape', async () => {
    const { answer } = await ask();
    await userEvent.keyboard('{Escape}');
    expect(await answer).toBe(false);
  });

  it('resolves false on a backdrop click', async () => {
    const { answer } = await ask();
    const backdrop = document.querySelector('.MuiBackdrop-root') as HTMLElement;
    await userEvent.click(backdrop);
    expect(await answer).toBe(false);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });
});
