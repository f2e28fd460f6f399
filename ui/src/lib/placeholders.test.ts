import { describe, expect, it } from 'vitest';
import { renamePlaceholder, unfinishedToken } from './placeholders';

describe('renamePlaceholder', () => {
  it.each([
    ['{{id}}/{{idx}}/{{id}}', '{{user}}/{{idx}}/{{user}}'],
    ['{{ id }} {{id.x}} {{Id}} id', '{{ id }} {{id.x}} {{Id}} id'],
    ['{{a{{id}}}}', '{{a{{user}}}}'],
  ])('renames only whole tokens of the name in %s', (text, expected) => {
    expect(renamePlaceholder(text, 'id', 'user')).toBe(expected);
  });
});

describe('unfinishedToken', () => {
  it.each([
    ['https://{{ap', { start: 8, typed: 'ap' }],
    ['x {{', { start: 2, typed: '' }],
    ['{{a.b_1', { start: 0, typed: 'a.b_1' }],
    ['{{ap}}', null],
    ['{{a b', null],
    ['{ap', null],
  ])('%s', (text, expected) => {
    expect(unfinishedToken(text)).toEqual(expected);
  });
});
