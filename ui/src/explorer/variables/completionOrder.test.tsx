// The fields complete from the explorer's variables in effect: the active environment first, then
// collection and global names that it does not shadow.
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initTestLocalization } from '../../../test/localization';
import { createSubstitution } from '../../execution/variables';
import { VariableContext } from '../../kit/variables/VariableContext';
import { VariableField } from '../../kit/variables/VariableField';
import { withVariable } from './environmentVariable';

const row = (key: string, value: string, enabled = true) => ({ key, value, enabled });

describe('completion from the variables in effect', () => {
  beforeAll(() => initTestLocalization());
  afterEach(cleanup);

  it('lists environment, then unshadowed collection, then unshadowed global variables', async () => {
    const { varMap, variables } = createSubstitution({
      environment: [row('host', 'e'), row('off', 'x', false)],
      collection: [row('host', 'c'), row('hostPath', '/c')],
      globals: [row('hostPath', '/g'), row('HOSTNAME', 'g'), row('other', 'o')],
    });
    const scope = { varMap, variables, environment: null, saveToEnvironment: vi.fn() };
    render(
      <VariableContext.Provider value={scope}>
        <VariableField label="URL" value="" onChange={vi.fn()} />
      </VariableContext.Provider>,
    );
    await userEvent.click(screen.getByRole('textbox', { name: 'URL' }));
    await userEvent.keyboard('{{{{ho');
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual([
      'hoste',
      'hostPath/c',
      'HOSTNAMEg',
    ]);
  });
});

describe('withVariable', () => {
  it.each([
    [
      'renames and sets the first row of the old name',
      [row('id', '1'), row('id', '2')],
      [row('user', '9'), row('id', '2')],
    ],
    ['switches a disabled row on', [row('id', '1', false)], [row('user', '9')]],
    ['appends an enabled row when none has the name', [row('a', '1')], [row('a', '1'), row('user', '9')]],
  ])('%s', (_case, rows, expected) => {
    expect(withVariable(rows, 'id', 'user', '9')).toEqual(expected);
  });
});
