import { describe, expect, it } from 'vitest';
import { RequestCache } from './requestCache';
import { SeenRequests } from './seenRequests';

describe('request cache', () => {
  it('gives an entry once', () => {
    const cache = new RequestCache<string>();
    cache.put('1', 'headers', 0);
    expect(cache.take('1')).toBe('headers');
    expect(cache.take('1')).toBeUndefined();
  });

  it('drops entries older than two minutes before an insertion', () => {
    const cache = new RequestCache<string>();
    cache.put('old', 'a', 0);
    cache.put('young', 'b', 60_000);
    cache.put('new', 'c', 120_001);
    expect(cache.take('old')).toBeUndefined();
    expect(cache.take('young')).toBe('b');
  });

  it('keeps at most 1000 entries, dropping the oldest', () => {
    const cache = new RequestCache<number>();
    for (let i = 0; i < 1005; i++) cache.put(String(i), i, 1_000 + i);
    expect(cache.size).toBe(1000);
    expect(cache.take('4')).toBeUndefined();
    expect(cache.take('5')).toBe(5);
  });
});

describe('fetch/XHR-seen list', () => {
  const url = 'https://a.test/api/items';

  it('matches URL, method when reported and tab when both are known, for 15 seconds', () => {
    const seen = new SeenRequests();
    seen.note(url, 'post', 3, 0);
    expect(seen.reported(url, 'POST', 3, 15_000)).toBe(true);
    expect(seen.reported(url, 'POST', -1, 1)).toBe(true);
    expect(seen.reported(url, 'GET', 3, 1)).toBe(false);
    expect(seen.reported(url, 'POST', 4, 1)).toBe(false);
    expect(seen.reported(`${url}/1`, 'POST', 3, 1)).toBe(false);
    expect(seen.reported(url, 'POST', 3, 15_001)).toBe(false);
  });
});
