import { describe, expect, it } from 'vitest';
import { tagManagerTags } from './tagManagerPlugin';

describe('tag-manager snippet', () => {
  it.each([undefined, ''])('is left out for container id %j', (id) => {
    expect(tagManagerTags(id)).toEqual([]);
  });

  it('loads the script and the no-script frame for a configured container', () => {
    const tags = tagManagerTags('GTM-AB12CD');
    expect(tags[0].children).toContain("event:'gtm.js'");
    expect(tags[0].children).toContain('gtm.js?id=GTM-AB12CD');
    expect(JSON.stringify(tags[1])).toContain('ns.html?id=GTM-AB12CD');
  });

  it('refuses an id that could break out of the snippet', () => {
    expect(() => tagManagerTags("GTM-1';alert(1)//")).toThrow('Invalid tag-manager container id');
  });
});
