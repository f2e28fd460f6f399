import { expect, it } from 'vitest';
import { lexMarkup, type MarkupState } from './markupTokens';

const lexRows = (rows: string[]) => {
  const text = rows.join('\n');
  let state: MarkupState = 'text';
  let from = 0;
  return rows.map((row) => {
    const lexed = lexMarkup(text, from, from + row.length, state);
    state = lexed.state;
    from += row.length + 1;
    return lexed.tokens.map((token) => `${token.kind}:${token.text}`);
  });
};

it('colours tags, attributes, values and punctuation, and keeps the text between', () => {
  expect(lexRows(['<?xml version="1.0"?><a b=\'c\'>x</a><br/>'])).toEqual([
    [
      'punct:<?',
      'tag:xml',
      'plain: ',
      'attrName:version',
      'punct:=',
      'attrValue:"1.0"',
      'punct:?>',
      'punct:<',
      'tag:a',
      'plain: ',
      'attrName:b',
      'punct:=',
      "attrValue:'c'",
      'punct:>',
      'plain:x',
      'punct:</',
      'tag:a',
      'punct:>',
      'punct:<',
      'tag:br',
      'punct:/>',
    ],
  ]);
});

it('carries comments, tags and quoted values across rows', () => {
  expect(lexRows(['<!-- one', 'two --><a', '  b="x', 'y">t'])).toEqual([
    ['comment:<!-- one'],
    ['comment:two -->', 'punct:<', 'tag:a'],
    ['plain:  ', 'attrName:b', 'punct:=', 'attrValue:"x'],
    ['attrValue:y"', 'punct:>', 'plain:t'],
  ]);
});

it('finds a comment end that a row cut split', () => {
  const text = '<!-- a -->b';
  const first = lexMarkup(text, 0, 8, 'text');
  const second = lexMarkup(text, 8, text.length, first.state);
  expect(first.state).toBe('comment');
  expect(second.tokens.map((token) => `${token.kind}:${token.text}`)).toEqual(['comment:->', 'plain:b']);
});
