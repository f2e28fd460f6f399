// Unit tests read the shipped translation files directly instead of over HTTP.
import i18n from 'i18next';
import { initReactI18next } from 'react-i18next';
import en from '../src/lib/locales/en/translation.json';
import he from '../src/lib/locales/he/translation.json';

export async function initTestLocalization(language: 'en' | 'he' = 'en') {
  if (!i18n.isInitialized) {
    await i18n.use(initReactI18next).init({
      lng: language,
      fallbackLng: 'en',
      resources: { en: { translation: en }, he: { translation: he } },
      interpolation: { escapeValue: false },
      react: { useSuspense: false },
    });
  }
  await i18n.changeLanguage(language);
  return i18n;
}
