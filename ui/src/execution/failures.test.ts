import { expect, it } from 'vitest';
import { CORS_HINT, failureRecord } from './failures';
import { BrowserNetworkFailure } from './transport';

it.each([
  ['a time-out, whatever the error', new Error('aborted'), 4800, 'Timeout', 'Request timed out after 4800s'],
  ['a fractional time-out', new Error('aborted'), 0.5, 'Timeout', 'Request timed out after 0.5s'],
  [
    'the browser network failure',
    new BrowserNetworkFailure('Failed to fetch'),
    null,
    'Blocked by CORS',
    CORS_HINT,
  ],
  [
    'an error with a message',
    new Error('connect ECONNREFUSED'),
    null,
    'Network Error',
    'connect ECONNREFUSED',
  ],
  ['plain text', 'host said no', null, 'Network Error', 'host said no'],
  ['another value', { code: 7 }, null, 'Network Error', '{"code":7}'],
  ['an empty message', new Error(''), null, 'Network Error', 'Unknown error'],
  ['nothing', undefined, null, 'Network Error', 'Unknown error'],
])('%s', (_name, error, timedOutAfter, statusText, body) => {
  expect(failureRecord(error, timedOutAfter)).toEqual({
    status: 0,
    statusText,
    duration: 0,
    headers: {},
    body,
    size: 0,
  });
});

it('writes the CORS hint on two paragraphs with a typographic apostrophe', () => {
  expect(CORS_HINT.split('\n\n')).toEqual([
    'Blocked by the browser\u2019s CORS policy.',
    'The web version can only call APIs that explicitly allow cross-origin requests. Download the Corvane desktop app to send requests to any API without CORS restrictions.',
  ]);
});
