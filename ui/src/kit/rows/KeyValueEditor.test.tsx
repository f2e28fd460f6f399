import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { KeyValueEditor } from './KeyValueEditor';

const rows = [
  { key: 'a', value: '{{x}}', enabled: true },
  { key: 'b', value: '', enabled: false },
];

describe('KeyValueEditor', () => {
  beforeAll(() => initTestLocalization());
  afterEach(cleanup);

  it('hands over the whole list after each edit', async () => {
    const onChange = vi.fn();
    render(<KeyValueEditor rows={rows} onChange={onChange} />);
    await userEvent.click(screen.getByRole('checkbox', { name: 'Enabled 2' }));
    expect(onChange).toHaveBeenLastCalledWith([rows[0], { ...rows[1], enabled: true }]);
    await userEvent.click(screen.getByRole('textbox', { name: 'Value 2' }));
    await userEvent.keyboard('2');
    await userEvent.tab();
    expect(onChange).toHaveBeenLastCalledWith([rows[0], { ...rows[1], value: '2' }]);
    await userEvent.click(screen.getByRole('button', { name: 'Remove row 1' }));
    expect(onChange).toHaveBeenLastCalledWith([rows[1]]);
    await userEvent.click(screen.getByRole('button', { name: 'Add Row' }));
    expect(onChange).toHaveBeenLastCalledWith([...rows, { key: '', value: '', enabled: true }]);
  });

  it('copies the raw value and offers no copy of an empty one', async () => {
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    render(<KeyValueEditor rows={rows} onChange={vi.fn()} />);
    await userEvent.click(screen.getByRole('button', { name: 'Copy value 1' }));
    expect(writeText).toHaveBeenCalledWith('{{x}}');
    expect(screen.getByRole('button', { name: 'Copy value 2' })).toHaveProperty('disabled', true);
  });
});
