// Values fixed when the program is built. They are validated once at start-up and read
// everywhere else; nothing changes them while the program runs.

export type BuildMode = 'development' | 'production' | 'test';

export interface BuildSettings {
  API_URL: string;
  APP_TITLE: string;
  APPLICATION_ID: string;
  CHROME_EXTENSION_URL?: string;
  WEB_APP_URL?: string;
  WINDOWS_DOWNLOAD_URL?: string;
  /** Tag-manager container id; empty means no tag-manager script is loaded. */
  GTM_CONTAINER_ID?: string;
  MODE: BuildMode;
}

export interface SettingViolation {
  key: string;
  reason: string;
}

export class InvalidBuildSettingsError extends Error {
  constructor(readonly violations: SettingViolation[]) {
    super('Invalid environment variables');
    this.name = 'InvalidBuildSettingsError';
  }
}

const MODES: readonly string[] = ['development', 'production', 'test'];

function isUrl(value: unknown): boolean {
  if (typeof value !== 'string') return false;
  try {
    new URL(value);
    return true;
  } catch {
    return false;
  }
}

type Rule = (value: unknown) => string | null;

const url: Rule = (v) => (isUrl(v) ? null : 'must be a URL');
const nonEmpty: Rule = (v) => (typeof v === 'string' && v.length > 0 ? null : 'must be a non-empty string');
const optionalUrl: Rule = (v) =>
  v === undefined || v === '' || isUrl(v) ? null : 'must be a URL, the empty string, or absent';
const optionalText: Rule = (v) =>
  v === undefined || typeof v === 'string' ? null : 'must be a string or absent';
const mode: Rule = (v) =>
  typeof v === 'string' && MODES.includes(v) ? null : `must be one of ${MODES.join(', ')}`;

const RULES: Record<keyof BuildSettings, Rule> = {
  API_URL: url,
  APP_TITLE: nonEmpty,
  APPLICATION_ID: nonEmpty,
  CHROME_EXTENSION_URL: optionalUrl,
  WEB_APP_URL: optionalUrl,
  WINDOWS_DOWNLOAD_URL: optionalUrl,
  GTM_CONTAINER_ID: optionalText,
  MODE: mode,
};

/** Checks every key and collects all violations before failing. */
export function validateBuildSettings(raw: Record<string, unknown>): BuildSettings {
  const violations: SettingViolation[] = [];
  for (const [key, rule] of Object.entries(RULES)) {
    const reason = rule(raw[key]);
    if (reason) violations.push({ key, reason });
  }
  if (violations.length > 0) {
    const list = violations.map((v) => `  ${v.key}: ${v.reason}`).join('\n');
    console.error(`❌ Invalid environment variables:\n${list}`);
    throw new InvalidBuildSettingsError(violations);
  }
  return Object.fromEntries(Object.keys(RULES).map((k) => [k, raw[k]])) as unknown as BuildSettings;
}

export function isDevelopmentBuild(settings: Pick<BuildSettings, 'MODE'>): boolean {
  return settings.MODE !== 'production';
}

/** The settings as Vite supplied them at build time (VITE_* variables and the build mode). */
function suppliedBuildSettings(): Record<string, unknown> {
  const env = import.meta.env;
  return {
    API_URL: env.VITE_API_URL,
    APP_TITLE: env.VITE_APP_TITLE,
    APPLICATION_ID: env.VITE_APPLICATION_ID,
    CHROME_EXTENSION_URL: env.VITE_CHROME_EXTENSION_URL,
    WEB_APP_URL: env.VITE_WEB_APP_URL,
    WINDOWS_DOWNLOAD_URL: env.VITE_WINDOWS_DOWNLOAD_URL,
    GTM_CONTAINER_ID: env.VITE_GTM_CONTAINER_ID,
    MODE: env.MODE,
  };
}

let validated: BuildSettings | null = null;

/** Validates once; later calls return the same settings. */
export function initBuildSettings(raw: Record<string, unknown> = suppliedBuildSettings()): BuildSettings {
  validated = validateBuildSettings(raw);
  return validated;
}

export function buildSettings(): BuildSettings {
  if (!validated) throw new Error('Build settings read before validation');
  return validated;
}
