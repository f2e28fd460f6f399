import { describe, expect, it } from 'vitest';
import en from './locales/en/translation.json';
import he from './locales/he/translation.json';
import { initTestLocalization } from '../../test/localization';

function keys(tree: object, prefix = ''): string[] {
  return Object.entries(tree).flatMap(([name, value]) =>
    typeof value === 'object' ? keys(value, `${prefix}${name}.`) : [`${prefix}${name}`],
  );
}

describe('translations', () => {
  it('Hebrew has exactly the English keys plus its two extra plural forms, all translated', () => {
    const english = keys(en);
    const hebrew = keys(he);
    const hebrewPlurals = english
      .filter((key) => key.endsWith('_other'))
      .flatMap((key) => [key.replace(/_other$/, '_two'), key.replace(/_other$/, '_many')]);
    expect(hebrew.sort()).toEqual([...english, ...hebrewPlurals].sort());
    const copied = english.filter((key) => {
      const text = key
        .split('.')
        .reduce<unknown>((node, part) => (node as Record<string, unknown>)[part], he);
      // Quoted literals are code shown as it is, e.g. the script reference's sample values.
      return /[a-z]{4,}/.test(
        String(text)
          .replace(/"[^"]*"/g, '')
          .replace(
            /\{\{\w+\}\}|Corvane|Google|Postman|Mockwell|Chrome|Windows|macOS|Content-Type|console\.log|mock_name|items|cURL|wget|json/g,
            '',
          ),
      );
    });
    expect(copied).toEqual([]);
  });

  it.each([
    ['en', 1, "1 change couldn't be saved"],
    ['en', 2, "2 changes couldn't be saved"],
    ['he', 1, 'שינוי אחד לא נשמר'],
    ['he', 2, '2 שינויים לא נשמרו'],
  ] as const)('%s plural for %i', async (language, count, text) => {
    const i18n = await initTestLocalization(language);
    expect(i18n.t('sync.commitPartialError', { count })).toBe(text);
  });

  it('falls back to English, then to the default at the place of use, then to the key', async () => {
    const i18n = await initTestLocalization('he');
    i18n.addResource('en', 'translation', 'only.english', 'English only');
    expect(i18n.t('only.english')).toBe('English only');
    expect(i18n.t('nowhere.butDefaulted', 'Default text')).toBe('Default text');
    expect(i18n.t('nowhere.atAll')).toBe('nowhere.atAll');
    await i18n.changeLanguage('en');
    expect(i18n.t('apiExplorer.addRow', 'Add row')).toBe('Add Row');
  });

  it('leaves a placeholder without a value in the text and does not escape values', async () => {
    const i18n = await initTestLocalization('en');
    expect(i18n.t('globals.hint')).toContain('{{variable}}');
    expect(i18n.t('signup.pinSubtitle', { email: '<a@b.co>' })).toContain('<a@b.co>');
  });
});
