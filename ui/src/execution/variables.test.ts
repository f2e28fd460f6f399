import { describe, expect, it } from 'vitest';
import type { KeyValueRow } from '../workspace/records';
import { substituteWith, tokenise } from '../lib/placeholders';
import { buildVarMap, createSubstitution, listVariables, sourcesFor } from './variables';

const row = (key: string, value: string, enabled = true): KeyValueRow => ({ key, value, enabled });

describe('precedence', () => {
  it.each([
    [
      'environment over collection over global',
      { environment: [row('base', 'e')], collection: [row('base', 'c')] },
      'e',
    ],
    [
      'a disabled environment row falls through',
      { environment: [row('base', 'e', false)], collection: [row('base', 'c')] },
      'c',
    ],
    ['global alone', {}, 'g'],
    ['last row of one list wins', { environment: [row('base', '1'), row('base', '2')] }, '2'],
  ])('%s', (_name, sources, expected) => {
    const { substitute } = createSubstitution({ globals: [row('base', 'g')], ...sources });
    expect(substitute('{{base}}')).toBe(expected);
  });

  it('finds the sources of a request by its collection and the active environment', () => {
    const sources = sourcesFor({
      request: { collectionId: 'c1' },
      activeEnvironmentId: 'gone',
      environments: [{ id: 'e1', variables: [row('x', 'e')] }],
      collections: [{ id: 'c1', variables: [row('x', 'c')] }],
      globals: [],
    });
    expect(buildVarMap(sources).get('x')).toBe('c');
  });
});

describe('substitution', () => {
  const map = new Map([
    ['base', 'B'],
    ['user.id', '7'],
    ['b', 'X'],
    ['other', 'O'],
    ['self', '{{other}}'],
    ['dollar', '$&$1'],
  ]);
  it.each([
    ['{{ base }}', '{{ base }}'],
    ['{{}}', '{{}}'],
    ['{{a-b}}', '{{a-b}}'],
    ['{{user.id}}', '7'],
    ['{{Base}}', '{{Base}}'],
    ['{{self}}', '{{other}}'],
    ['{{a{{b}}}}', '{{aX}}'],
    ['{{missing}}/{{base}}', '{{missing}}/B'],
    ['{{dollar}}', '$&$1'],
    ['', ''],
  ])('%s → %s', (text, expected) => expect(substituteWith(map, text)).toBe(expected));

  it('tokenises into text and placeholder segments without empty text', () => {
    expect(tokenise('{{a}}-{{b}}')).toEqual([
      { kind: 'placeholder', raw: '{{a}}', name: 'a' },
      { kind: 'text', value: '-' },
      { kind: 'placeholder', raw: '{{b}}', name: 'b' },
    ]);
  });
});

it('lists environment, then new collection names, then new global names', () => {
  const listed = listVariables({
    environment: [row('env', '1')],
    collection: [row('col', '2'), row('env', 'x')],
    globals: [row('col', '3'), row('glob', '4'), row('', 'ignored')],
  });
  expect(listed.map((r) => `${r.key}=${r.value}`)).toEqual(['env=1', 'col=2', 'glob=4']);
});
