// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { urlRefusal } from './sendableUrl';

describe('urlRefusal', () => {
  it.each([
    'http://127.0.0.1:8080/x',
    'https://api.example.com/users?a=1#top',
    'HTTPS://API.EXAMPLE.COM',
    'http://[::1]:3000/',
    'http://example.com/a b',
  ])('lets %s go out', (url) => {
    expect(urlRefusal(url)).toBeNull();
  });

  it.each([
    ['', 'an empty URL'],
    ['api.example.com/x', '"api.example.com/x"'],
    ['/v7/health', '"/v7/health"'],
    ['//api.example.com/x', '"//api.example.com/x"'],
    ['ftp://example.com/file', '"ftp://example.com/file"'],
    ['file:///etc/passwd', '"file:///etc/passwd"'],
    ['javascript:alert(1)', '"javascript:alert(1)"'],
    ['http:api.example.com', '"http:api.example.com"'],
    ['http://', '"http://"'],
    ['https://exa mple.com/', '"https://exa mple.com/"'],
  ])('refuses %j, naming it in the message', (url, named) => {
    expect(urlRefusal(url)).toBe(
      `Cannot send ${named}: the URL must start with http:// or https:// and name a host, for example https://api.example.com/users.`,
    );
  });
});
