import { describe, expect, it } from 'vitest';
import { DETAIL_LIMIT, uploadFailureMessage, type UploadFailure } from './importMessage';

const failedStatus = (status: number, detail: string) => ({
  key: 'apiExplorer.importPostmanFailedStatus',
  values: { status, detail },
});

describe('uploadFailureMessage', () => {
  it.each<[string, UploadFailure, object]>([
    [
      '401',
      { status: 401, body: { msg: 'token expired' } },
      { key: 'apiExplorer.importPostmanUnauthorized' },
    ],
    [
      '413 whatever its body',
      { status: 413, body: { msg: 'body too big' } },
      { key: 'apiExplorer.importPostmanTooLarge' },
    ],
    ['no answer', { status: 0 }, { key: 'apiExplorer.importPostmanNetwork' }],
    ['500 with msg', { status: 500, body: { code: 1, msg: 'bad file' } }, failedStatus(500, ': bad file')],
    ['500 without any message member', { status: 500, body: { code: 1 } }, failedStatus(500, '')],
    ['500 with an empty body', { status: 500 }, failedStatus(500, '')],
    [
      'message before msg and error',
      { status: 400, body: { error: 'e', msg: 'm', message: 'first' } },
      failedStatus(400, ': first'),
    ],
    ['msg before error', { status: 400, body: { error: 'e', msg: 'm' } }, failedStatus(400, ': m')],
    [
      'error last',
      { status: 422, body: { error: 'not a collection' } },
      failedStatus(422, ': not a collection'),
    ],
    [
      'a blank msg passes to error',
      { status: 400, body: { msg: '  ', error: 'e' } },
      failedStatus(400, ': e'),
    ],
    [
      'a member that is not text is skipped',
      { status: 400, body: { msg: 12, error: { x: 1 } } },
      failedStatus(400, ''),
    ],
    [
      'a body that is not JSON, as text',
      { status: 502, body: 'Bad Gateway' },
      failedStatus(502, ': Bad Gateway'),
    ],
    [
      'text over several lines, collapsed',
      { status: 503, body: '<h1>Down</h1>\n\n  <p>later</p>\n' },
      failedStatus(503, ': <h1>Down</h1> <p>later</p>'),
    ],
    ['a JSON array', { status: 500, body: ['x'] }, failedStatus(500, '')],
  ])('%s', (_name, failure, expected) => {
    expect(uploadFailureMessage(failure)).toMatchObject(expected);
  });

  it('caps a long detail with an ellipsis', () => {
    const { values } = uploadFailureMessage({ status: 500, body: 'x'.repeat(5000) });
    const detail = String(values?.detail);
    expect(detail).toBe(`: ${'x'.repeat(DETAIL_LIMIT - 1)}…`);
  });
});
