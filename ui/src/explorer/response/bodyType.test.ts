import { expect, it } from 'vitest';
import { bodyType, type BodyType } from './bodyType';

const cases: [string, Record<string, string>, string, BodyType][] = [
  [
    'json content type wins over the body',
    { 'content-type': 'application/json; charset=utf-8' },
    '<a/>',
    'json',
  ],
  ['content type is read in any letter case', { 'content-type': 'Application/Problem+JSON' }, '', 'json'],
  ['xhtml is html, not xml', { 'content-type': 'application/xhtml+xml' }, '', 'html'],
  ['html content type', { 'content-type': 'text/html' }, '{}', 'html'],
  ['xml content type', { 'content-type': 'text/xml' }, 'plain', 'xml'],
  ['an unmatched content type falls back to the body', { 'content-type': 'text/plain' }, '[1]', 'json'],
  ['leading blanks before an array', {}, '  [1,2]', 'json'],
  ['leading line breaks before an object', {}, '\n\t{"a":1}', 'json'],
  ['an XML declaration', {}, '<?xml version="1.0"?><a/>', 'xml'],
  ['an upper-case doctype', {}, '<!DOCTYPE html><p>x</p>', 'html'],
  ['a lower-case doctype is xml', {}, '<!doctype html><p>x</p>', 'xml'],
  ['an html element', {}, ' <html><body/></html>', 'html'],
  ['plain text', {}, 'hello <b>', 'text'],
  ['an empty body', {}, '', 'text'],
  ['only white space', {}, '   \n', 'text'],
  ['a bare number', {}, '42', 'text'],
];

it.each(cases)('%s', (_name, headers, body, expected) => {
  expect(bodyType(headers, body)).toBe(expected);
});
