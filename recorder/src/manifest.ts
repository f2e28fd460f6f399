// The extension's package description; scripts/package.mjs writes it as manifest.json.
export const EXTENSION_NAME = 'Corvane Session Recorder';
export const EXTENSION_VERSION = '0.3.8';

const ICON_SIZES = [16, 32, 48, 128] as const;

export function iconSet(prefix: string): Record<string, string> {
  return Object.fromEntries(ICON_SIZES.map((size) => [String(size), `icons/${prefix}-${size}.png`]));
}

export function buildManifest(): chrome.runtime.ManifestV3 {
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
  };
}
