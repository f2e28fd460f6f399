import { describe, expect, it } from 'vitest';
import { buildManifest } from './manifest';

describe('extension manifest', () => {
  it('is a Manifest V3 package with the recorder name, version and permissions', () => {
    const manifest = buildManifest();
    expect(manifest).toMatchObject({
      manifest_version: 3,
      name: 'Corvane Session Recorder',
      version: '0.3.8',
      host_permissions: ['<all_urls>'],
      background: { service_worker: 'background.js' },
    });
    expect(manifest.permissions).toEqual(['storage', 'tabs', 'webRequest', 'downloads', 'scripting']);
    expect(Object.keys(manifest.icons ?? {})).toEqual(['16', '32', '48', '128']);
  });
});
