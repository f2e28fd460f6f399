import { describe, expect, it } from 'vitest';
import { envelope, fakeServer } from '../../test/fakeServer';
import { failureMessage } from './failureMessage';
import {
  createMock,
  getMock,
  getMocks,
  MockRefusal,
  NoServerSelected,
  removeMockItem,
  saveMockItem,
  updateMockItem,
} from './mockApi';

const fields = {
  name: 'n',
  method: 'GET',
  endpoint: 'e',
  status_code: 200,
  content_type: 'application/json',
  headers: {},
  body: {},
};
const t = (_key: string, fallback: string) => `«${fallback}»`;

describe('the mock calls', () => {
  it('accepts a created server inside data or at the top of the answer', async () => {
    fakeServer({
      '/create_mock': [envelope({ guid: 'in-data' }), { status: 200, body: { guid: 'top', name: 'x' } }],
    });
    expect((await createMock(' Shop ')).guid).toBe('in-data');
    expect((await createMock('Shop')).guid).toBe('top');
  });

  it('sends the trimmed name and fails an answer without a guid', async () => {
    const server = fakeServer({ '/create_mock': envelope({ name: 'Shop' }) });
    await expect(createMock('  Shop ')).rejects.toThrow(/guid/);
    expect(server.calls[0].body).toEqual({ name: 'Shop' });
  });

  it('lists servers, none when mocks is missing, and fails a server without url', async () => {
    fakeServer({
      '/get_mocks': [
        envelope({ mocks: [{ guid: 'g', url: 'u', name: null }] }),
        envelope({}),
        envelope({ mocks: [{ guid: 'g' }] }),
      ],
    });
    expect(await getMocks()).toEqual([expect.objectContaining({ guid: 'g', url: 'u', name: null })]);
    expect(await getMocks()).toEqual([]);
    await expect(getMocks()).rejects.toThrow(/url/);
  });

  it('reads a server view: the name of doc when the detail has none, endpoint defaults filled', async () => {
    const detail = { guid: 'g', url: 'u', doc: { name: 'From doc', items: [{ endpoint: 'a' }] } };
    fakeServer({
      '/get_mock': [
        envelope({ found: true, mock: detail }),
        envelope({ found: false, message: 'Mock server not found' }),
        envelope({ found: true }),
        envelope({ mock: detail }),
        envelope({
          found: true,
          mock: { ...detail, doc: { items: [{ endpoint: 'a', status_code: '200' }] } },
        }),
      ],
    });
    const view = await getMock('g');
    expect(view?.name).toBe('From doc');
    expect(view?.items).toEqual([
      {
        name: '',
        method: 'GET',
        endpoint: 'a',
        status_code: 200,
        headers: {},
        content_type: 'application/json',
        enabled: true,
        readonly: false,
        guid: undefined,
        description: undefined,
        url: undefined,
        created_at: undefined,
        last_update: undefined,
      },
    ]);
    expect(await getMock('g')).toBeNull();
    expect(await getMock('g')).toBeNull();
    await expect(getMock('g')).rejects.toThrow(/found/);
    await expect(getMock('g')).rejects.toThrow(/status_code/);
  });

  it.each([
    ['saved true', { saved: true }, undefined],
    ['no saved', {}, null],
    ['saved false with a message', { saved: false, message: 'Nope' }, 'Nope'],
  ])('judges a save answered with %s', async (_case, data, refusal) => {
    fakeServer({ '/save_mock_item': envelope(data) });
    const saving = saveMockItem('g', fields);
    if (refusal === undefined) return expect(saving).resolves.toBeUndefined();
    const error = await saving.catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(MockRefusal);
    expect(failureMessage(error, t, 'mockServer.saveFailed', 'Could not save the mock.')).toBe(
      refusal ?? '«Could not save the mock.»',
    );
  });

  it('sends an update with item_guid and enabled, and needs updated true', async () => {
    const server = fakeServer({
      '/update_mock_item': [envelope({ updated: true }), envelope({ saved: true })],
    });
    await updateMockItem('g', 'e1', false, fields);
    expect(server.calls[0].body).toEqual({ guid: 'g', item_guid: 'e1', enabled: false, ...fields });
    await expect(updateMockItem('g', 'e1', true, fields)).rejects.toBeInstanceOf(MockRefusal);
  });

  it.each([
    [{}, 'done'],
    [{ removed: true, deleted: 1 }, 'done'],
    [{ removed: 0 }, '«Could not delete the endpoint.»'],
    [{ deleted: false, msg: 'Locked' }, 'Locked'],
    [{ removed: false, message: 'Gone', msg: 'Other' }, 'Gone'],
  ])('judges a removal answered with %j', async (data, outcome) => {
    fakeServer({ '/remove_mock_item': envelope(data) });
    const result = await removeMockItem('g', 'e1').then(
      () => 'done',
      (error: unknown) =>
        failureMessage(error, t, 'mockServer.deleteFailed', 'Could not delete the endpoint.'),
    );
    expect(result).toBe(outcome);
  });
});

describe('failure messages', () => {
  it("shows the server's msg of a refused call, else the localised default", async () => {
    fakeServer({
      '/save_mock_item': [
        {
          status: 400,
          body: {
            code: 1,
            msg: 'invalid header: the header "Set-Cookie" cannot be set by a mock',
            http_code: 400,
            data: {},
          },
        },
        { status: 502, body: '<html>proxy</html>' },
      ],
    });
    const message = (error: unknown) =>
      failureMessage(error, t, 'mockServer.saveFailed', 'Could not save the mock.');
    expect(message(await saveMockItem('g', fields).catch((error: unknown) => error))).toBe(
      'invalid header: the header "Set-Cookie" cannot be set by a mock',
    );
    expect(message(await saveMockItem('g', fields).catch((error: unknown) => error))).toBe(
      '«Could not save the mock.»',
    );
    expect(message(new NoServerSelected())).toBe('«Select a mock server first.»');
  });
});
