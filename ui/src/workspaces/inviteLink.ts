// Where an invitation leads, and how it is shared.
import { buildSettings } from '../lib/buildSettings';
import { hostBridge } from '../host/bridge';

export const JOIN_PATH = '/join-workspace/';

/** The path of the join page for an invitation; the id is percent-encoded. */
export const joinPath = (inviteId: string): string => JOIN_PATH + encodeURIComponent(inviteId);

/**
 * The web application's origin: the page's own in a browser. The desktop program's page lives at
 * an address no one else can open, so there it is WEB_APP_URL's origin, or, when that is empty,
 * the API's origin (the server serves the web app).
 */
export function webAppOrigin(): string {
  if (!hostBridge()) return window.location.origin;
  const { WEB_APP_URL, API_URL } = buildSettings();
  return new URL(WEB_APP_URL || API_URL).origin;
}

export const inviteLink = (inviteId: string): string => webAppOrigin() + joinPath(inviteId);

/** A new e-mail with no recipient; encodeURIComponent writes blanks as %20, never "+". */
export function shareByEmailAddress(subject: string, message: string, link: string): string {
  return `mailto:?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(`${message} ${link}`)}`;
}
