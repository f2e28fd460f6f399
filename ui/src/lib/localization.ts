// Interface texts in English and Hebrew. The language is "en" on every start; the translation
// files are fetched over HTTP, and the document's writing direction follows the language.
import i18n from 'i18next';
import HttpBackend from 'i18next-http-backend';
import { initReactI18next } from 'react-i18next';

export type Language = 'en' | 'he';

export const LANGUAGE_NAMES: Record<Language, string> = { en: 'English', he: 'עברית' };

export const TRANSLATION_PATH = '/locales/{{lng}}/{{ns}}.json';

/** The direction attribute and language of the document follow every language change. */
function applyDirection(language: string): void {
  document.documentElement.dir = i18n.dir(language);
  document.documentElement.lang = language;
}

/** Starts loading the English file; resolves when it has arrived (or failed). */
export function initLocalization(): Promise<unknown> {
  i18n.on('languageChanged', applyDirection);
  return i18n
    .use(HttpBackend)
    .use(initReactI18next)
    .init({
      lng: 'en',
      fallbackLng: 'en',
      ns: ['translation'],
      defaultNS: 'translation',
      interpolation: { escapeValue: false },
      backend: { loadPath: TRANSLATION_PATH },
      react: { useSuspense: true },
    });
}

/** The user menu's language entry: English switches to Hebrew, anything else to English. */
export function toggleLanguage(): Promise<unknown> {
  return i18n.changeLanguage(i18n.language === 'en' ? 'he' : 'en');
}

/** The primary subtag of the resolved language ("he" for "he-IL"), "en" when there is none. */
export function primaryLanguage(): string {
  const resolved = i18n.resolvedLanguage ?? i18n.language ?? 'en';
  return resolved.split('-')[0] || 'en';
}

export { i18n };
