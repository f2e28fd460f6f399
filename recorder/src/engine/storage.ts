// The settings in the extension's local storage: the shared state of the engine, the popup and
// the page scripts.
import { DEFAULT_SETTINGS, mergeSettings, type RecorderSettings } from './settings';

const SETTING_KEYS = Object.keys(DEFAULT_SETTINGS);

export async function readSettings(): Promise<RecorderSettings> {
  // Named keys only: the kept records live in the same storage and are read once, at start.
  return mergeSettings(await chrome.storage.local.get(SETTING_KEYS));
}

export async function writeSettings(patch: Partial<RecorderSettings>): Promise<void> {
  await chrome.storage.local.set(patch);
}
