import { describe, expect, it } from 'vitest';
import { popoverCaption } from './popoverCaption';

const staging = { name: 'Staging', variables: [{ key: 'token', value: 'e', enabled: true }] };
const resolved = new Map([
  ['token', 'e'],
  ['base', 'c'],
]);

describe('popoverCaption', () => {
  it.each([
    ['defined in the active environment', 'token', staging, null],
    [
      'resolved elsewhere, environment active',
      'base',
      staging,
      { text: 'Defined in collection — env value takes precedence if set.', tone: 'success' },
    ],
    ['resolved elsewhere, no environment', 'base', null, { text: 'Defined in collection.', tone: 'success' }],
    [
      'unresolved, no environment',
      'missing',
      null,
      { text: 'No active environment selected.', tone: 'neutral' },
    ],
    [
      'unresolved, environment active',
      'missing',
      staging,
      { text: 'Not defined in "Staging" — will be created on save.', tone: 'warning' },
    ],
  ])('%s', (_case, name, environment, expected) => {
    expect(popoverCaption({ varMap: resolved, environment }, name)).toEqual(expected);
  });

  it('counts a disabled environment row as not defining the variable', () => {
    const disabled = { name: 'Staging', variables: [{ key: 'base', value: 'x', enabled: false }] };
    expect(popoverCaption({ varMap: resolved, environment: disabled }, 'base')?.tone).toBe('success');
  });
});
