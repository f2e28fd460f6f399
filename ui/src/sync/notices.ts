// The engine's messages to the user. The notification bar is drawn by the app frame, above
// this layer, so start-up hands the engine the function that shows one.
import { i18n } from '../lib/localization';

export type NoticeSeverity = 'success' | 'info' | 'warning' | 'error';
export type ShowNotice = (message: string, severity: NoticeSeverity) => void;

let showNotice: ShowNotice = () => undefined;

export function setSyncNotifier(show: ShowNotice): void {
  showNotice = show;
}

/** Shows the translated text of `key` (English default given) with its interpolation values. */
export function notify(
  severity: NoticeSeverity,
  key: string,
  defaultText: string,
  values: Record<string, unknown> = {},
): void {
  showNotice(i18n.t(key, { defaultValue: defaultText, ...values }), severity);
}
