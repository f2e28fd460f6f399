// The extension's package description; the build writes it as manifest.json.
export const EXTENSION_NAME = 'Corvane Session Recorder';
export const EXTENSION_VERSION = '0.3.8';

const ICON_SIZES = [16, 32, 48, 128] as const;
const WEB_PAGES = ['http://*/*', 'https://*/*'];

export function iconSet(prefix: string): Record<string, string> {
  return Object.fromEntries(ICON_SIZES.map((size) => [String(size), `icons/${prefix}-${size}.png`]));
}

export interface ManifestInputs {
  authSyncMatches: string[];
  authSyncOrigins: string[];
}

// No externally_connectable: no web page may message the engine directly; pages reach it only
// through the content scripts, whose messages the engine checks by sender.
export function buildManifest(inputs: ManifestInputs): chrome.runtime.ManifestV3 {
  return {
    manifest_version: 3,
    name: EXTENSION_NAME,
    version: EXTENSION_VERSION,
    description: 'Record approved browser HTTP requests and send them to Corvane.',
    permissions: ['storage', 'tabs', 'webRequest', 'downloads', 'scripting'],
    host_permissions: ['<all_urls>'],
    background: { service_worker: 'background.js', type: 'module' },
    action: {
      default_title: 'Corvane Recorder',
      default_popup: 'src/popup/popup.html',
      default_icon: iconSet('icon'),
    },
    icons: iconSet('icon'),
    content_scripts: [
      {
        matches: inputs.authSyncMatches,
        // Mock servers answer on the web app's origin; their pages must never speak for it.
        exclude_matches: inputs.authSyncOrigins.map((origin) => `${origin}/m/*`),
        js: ['pagescripts/authSync.js'],
        run_at: 'document_idle',
      },
      { matches: WEB_PAGES, js: ['pagescripts/bridge.js'], run_at: 'document_start', all_frames: true },
      {
        matches: WEB_PAGES,
        js: ['pagescripts/pageHook.js'],
        run_at: 'document_start',
        all_frames: true,
        world: 'MAIN',
      },
    ],
  };
}
