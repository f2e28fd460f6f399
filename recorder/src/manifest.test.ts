import { describe, expect, it } from 'vitest';
import { buildManifest } from './manifest';

const inputs = { authSyncMatches: ['http://127.0.0.1:8080/*'], authSyncOrigins: ['http://127.0.0.1:8080'] };

describe('extension manifest', () => {
  const manifest = buildManifest(inputs);

  it('is a Manifest V3 package with the recorder name, version and permissions', () => {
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

  it('lets no web page message the engine directly', () => {
    expect(manifest).not.toHaveProperty('externally_connectable');
  });

  it('runs the auth sync only on the web app, never on its mock pages, and the hook in the page', () => {
    const [authSync, bridge, hook] = manifest.content_scripts ?? [];
    expect(authSync).toMatchObject({
      matches: ['http://127.0.0.1:8080/*'],
      exclude_matches: ['http://127.0.0.1:8080/m/*'],
      run_at: 'document_idle',
    });
    expect(bridge).toMatchObject({ matches: ['http://*/*', 'https://*/*'], run_at: 'document_start' });
    expect(bridge).not.toHaveProperty('world');
    expect(hook).toMatchObject({ run_at: 'document_start', world: 'MAIN' });
  });
});
