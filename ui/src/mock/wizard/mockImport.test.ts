import { describe, expect, it } from 'vitest';
import { readMockImport } from './mockImport';

describe('the pasted answer', () => {
  it.each([
    ['empty text', '   '],
    ['not JSON', '{"items": [}'],
    ['a code fence', '```json\n{"items": [{"endpoint": "a"}]}\n```'],
    ['prose around it', 'Here: {"items": [{"endpoint": "a"}]}'],
    ['a list', '[{"endpoint": "a"}]'],
    ['no items', '{"mock_name": "x"}'],
    ['empty items', '{"items": []}'],
    ['an item without endpoint', '{"items": [{"endpoint": "a"}, {"method": "GET"}]}'],
    ['a status that is text', '{"items": [{"endpoint": "a", "status_code": "200"}]}'],
    ['headers that are a list', '{"items": [{"endpoint": "a", "headers": []}]}'],
    ['a name that is a number', '{"mock_name": 5, "items": [{"endpoint": "a"}]}'],
  ])('refuses %s', (_case, text) => {
    expect(readMockImport(text)).toBeUndefined();
  });

  it('fills the defaults of an item with only an endpoint, with no body and no mock name', () => {
    expect(readMockImport('{"items": [{"endpoint": "only", "extra": 1}]}')).toEqual({
      items: [
        {
          name: '',
          method: 'GET',
          endpoint: 'only',
          status_code: 200,
          content_type: 'application/json',
          headers: {},
        },
      ],
    });
  });

  it('takes any method and status as given', () => {
    const answer = readMockImport(
      '{"mock_name": "Shop", "items": [{"method": "HEAD", "endpoint": "/a", "status_code": 999, "body": null}]}',
    );
    expect(answer?.mock_name).toBe('Shop');
    expect(answer?.items[0]).toMatchObject({ method: 'HEAD', status_code: 999, body: null });
  });
});
