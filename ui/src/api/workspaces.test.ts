import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeServer } from '../../test/fakeServer';
import { createInvite, joinWorkspace } from './workspaces';

const answer = (body: unknown) => ({ status: 200, body });

describe('invitation calls check the whole envelope', () => {
  afterEach(() => vi.unstubAllGlobals());

  it.each([
    ['a valid answer', { code: 0, msg: '', http_code: 200, data: { invite_id: 'i1', extra: 1 } }, 'i1'],
    ['an empty invite_id', { code: 0, msg: '', http_code: 200, data: { invite_id: '' } }, null],
    ['no code', { msg: '', http_code: 200, data: { invite_id: 'i1' } }, null],
    ['a text http_code', { code: 0, msg: '', http_code: '200', data: { invite_id: 'i1' } }, null],
    ['no msg', { code: 0, http_code: 200, data: { invite_id: 'i1' } }, null],
    ['data not an object', { code: 0, msg: '', http_code: 200, data: 'i1' }, null],
  ])('invite: %s', async (_, body, expected) => {
    const server = fakeServer({ '/invite_workspace': answer(body) });
    const result = createInvite('w1', 2);
    if (expected) await expect(result).resolves.toBe(expected);
    else await expect(result).rejects.toThrow();
    expect(server.calls[0].body).toEqual({ ws_id: 'w1', idx: 2 });
  });

  it.each([
    ['a valid answer without data', { code: 0, msg: '', http_code: 200 }, true],
    ['any data', { code: 0, msg: 'ok', http_code: 200, data: [1] }, true],
    ['no code', { msg: '', http_code: 200 }, false],
  ])('join: %s', async (_, body, ok) => {
    fakeServer({ '/join_workspace': answer(body) });
    const result = joinWorkspace('i1');
    if (ok) await expect(result).resolves.toBeUndefined();
    else await expect(result).rejects.toThrow();
  });
});
