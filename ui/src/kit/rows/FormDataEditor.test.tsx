import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { FormDataEditor, type FormRow } from './FormDataEditor';

describe('FormDataEditor', () => {
  beforeAll(() => initTestLocalization());
  afterEach(cleanup);

  it.each([
    ['File', 'Text', { type: 'file', value: 'photo.png', fileRef: new File(['x'], 'photo.png') }, 'text'],
    ['Text', 'File', { type: 'text', value: 'hello' }, 'file'],
  ] as const)('switching a row from %s to %s clears its value and file', async (_from, to, row, type) => {
    const onChange = vi.fn();
    render(<FormDataEditor rows={[{ key: 'f', enabled: true, ...row }]} onChange={onChange} />);
    await userEvent.click(screen.getByRole('combobox', { name: 'Field type 1' }));
    await userEvent.click(within(screen.getByRole('listbox')).getByRole('option', { name: to }));
    const [[rows]] = onChange.mock.calls as [[FormRow[]]];
    expect(rows).toHaveLength(1);
    expect(rows[0]).toMatchObject({ key: 'f', type, value: '' });
    expect(rows[0].fileRef).toBeUndefined();
  });

  it('shows "No file chosen" for a file row whose file is no longer held, and the name once chosen', async () => {
    const onChange = vi.fn();
    const lost: FormRow = { key: 'f', value: 'old.png', enabled: true, type: 'file' };
    const { rerender } = render(<FormDataEditor rows={[lost]} onChange={onChange} />);
    expect(screen.getByText('No file chosen')).toBeTruthy();
    expect(screen.queryByText('old.png')).toBeNull();
    const file = new File(['x'], 'photo.png');
    await userEvent.upload(document.querySelector<HTMLInputElement>('input[type=file]')!, file);
    expect(onChange).toHaveBeenCalledWith([{ ...lost, value: 'photo.png', fileRef: file }]);
    rerender(<FormDataEditor rows={[{ ...lost, value: 'photo.png', fileRef: file }]} onChange={onChange} />);
    expect(screen.getByText('photo.png')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Change: photo.png 1' })).toBeTruthy();
  });

  it('adds text rows', async () => {
    const onChange = vi.fn();
    render(<FormDataEditor rows={[]} onChange={onChange} />);
    await userEvent.click(screen.getByRole('button', { name: 'Add Row' }));
    expect(onChange).toHaveBeenCalledWith([{ key: '', value: '', enabled: true, type: 'text' }]);
  });
});
