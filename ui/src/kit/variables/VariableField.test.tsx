import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { useNotificationStore } from '../notification';
import { VariableContext, type VariableScope } from './VariableContext';
import { VariableField } from './VariableField';

function scopeOf(rows: [string, string][], environment: VariableScope['environment'] = null): VariableScope {
  const variables = rows.map(([key, value]) => ({ key, value, enabled: true }));
  return {
    varMap: new Map(rows),
    variables,
    environment,
    saveToEnvironment: vi.fn(() => Promise.resolve()),
  };
}

function Field({ initial, onChange }: { initial: string; onChange(value: string): void }) {
  const [value, setValue] = useState(initial);
  return (
    <VariableField
      label="URL"
      value={value}
      onChange={(next) => {
        setValue(next);
        onChange(next);
      }}
    />
  );
}

function renderField(scope: VariableScope, initial = '') {
  const onChange = vi.fn();
  render(
    <VariableContext.Provider value={scope}>
      <Field initial={initial} onChange={onChange} />
    </VariableContext.Provider>,
  );
  return onChange;
}

describe('VariableField', () => {
  beforeAll(() => initTestLocalization());
  afterEach(cleanup);

  it('draws resolved placeholders orange and the others grey', () => {
    renderField(scopeOf([['base', 'x']]), '{{base}}/{{nope}}');
    expect(screen.getByRole('button', { name: '{{base}}' }).dataset.resolved).toBe('true');
    expect(screen.getByRole('button', { name: '{{nope}}' }).dataset.resolved).toBe('false');
  });

  it('hands the text over only when the field is left', async () => {
    const onChange = renderField(scopeOf([]), 'a');
    await userEvent.click(screen.getByRole('textbox', { name: 'URL' }));
    await userEvent.keyboard('bc');
    expect(onChange).not.toHaveBeenCalled();
    await userEvent.tab();
    expect(onChange).toHaveBeenCalledWith('abc');
  });

  it('completes the first match on Tab, at once, with the caret after the token', async () => {
    const onChange = renderField(
      scopeOf([
        ['apiUrl', 'https://api'],
        ['apiKey', 'k'],
        ['other', 'o'],
      ]),
    );
    await userEvent.click(screen.getByRole('textbox', { name: 'URL' }));
    await userEvent.keyboard('x{{{{AP');
    const options = screen.getAllByRole('option').map((option) => option.textContent);
    expect(options).toEqual(['apiUrlhttps://api', 'apiKeyk']);
    await userEvent.keyboard('{Tab}');
    expect(onChange).toHaveBeenLastCalledWith('x{{apiUrl}}');
    const input = screen.getByRole('textbox', { name: 'URL' }) as HTMLInputElement;
    expect(document.activeElement).toBe(input);
    expect(input.selectionStart).toBe('x{{apiUrl}}'.length);
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('applies the entry the mouse is pressed on', async () => {
    const onChange = renderField(
      scopeOf([
        ['apiUrl', 'a'],
        ['apiKey', 'k'],
      ]),
    );
    await userEvent.click(screen.getByRole('textbox', { name: 'URL' }));
    await userEvent.keyboard('{{{{api');
    await userEvent.pointer({ keys: '[MouseLeft>]', target: screen.getAllByRole('option')[1] });
    expect(onChange).toHaveBeenLastCalledWith('{{apiKey}}');
  });

  it('renames only exact tokens once the environment holds the new name', async () => {
    const scope = scopeOf([], { name: 'Staging', variables: [] });
    const onChange = renderField(scope, '{{id}}/{{idx}}');
    await userEvent.click(screen.getByRole('button', { name: '{{id}}' }));
    expect(screen.getByText('Not defined in "Staging" — will be created on save.')).toBeTruthy();
    const name = screen.getByRole('textbox', { name: 'Variable name' });
    await userEvent.clear(name);
    await userEvent.type(name, ' user ');
    await userEvent.type(screen.getByRole('textbox', { name: 'Value' }), '42{Enter}');
    expect(scope.saveToEnvironment).toHaveBeenCalledWith('id', 'user', '42');
    await waitFor(() => expect(onChange).toHaveBeenCalledWith('{{user}}/{{idx}}'));
  });

  it('keeps the tokens and reports the failure when the environment write fails', async () => {
    const scope = scopeOf([], { name: 'Staging', variables: [] });
    scope.saveToEnvironment = vi.fn(() => Promise.reject(new Error('quota')));
    const onChange = renderField(scope, '{{id}}');
    await userEvent.click(screen.getByRole('button', { name: '{{id}}' }));
    await userEvent.type(screen.getByRole('textbox', { name: 'Variable name' }), 'x{Enter}');
    await waitFor(() => expect(useNotificationStore.getState().severity).toBe('error'));
    expect(useNotificationStore.getState().message).toBe('The variable could not be saved.');
    expect(onChange).not.toHaveBeenCalled();
  });

  it('cancels on Enter when Cancel has the focus', async () => {
    const scope = scopeOf([], { name: 'Staging', variables: [] });
    renderField(scope, '{{id}}');
    await userEvent.click(screen.getByRole('button', { name: '{{id}}' }));
    screen.getByRole('button', { name: 'Cancel' }).focus();
    await userEvent.keyboard('{Enter}');
    await waitFor(() => expect(screen.queryByRole('textbox', { name: 'Variable name' })).toBeNull());
    expect(scope.saveToEnvironment).not.toHaveBeenCalled();
  });

  it('offers no save without an active environment and closes on Escape', async () => {
    renderField(scopeOf([]), '{{id}}');
    await userEvent.click(screen.getByRole('button', { name: '{{id}}' }));
    expect(screen.getByText('No active environment selected.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Save' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('textbox', { name: 'Value' })).toHaveProperty('disabled', true);
    await act(() => userEvent.keyboard('{Escape}'));
    await waitFor(() => expect(screen.queryByRole('textbox', { name: 'Variable name' })).toBeNull());
  });
});
