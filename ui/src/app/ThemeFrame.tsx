import createCache from '@emotion/cache';
import { CacheProvider } from '@emotion/react';
import { CssBaseline, ThemeProvider } from '@mui/material';
import { LocalizationProvider } from '@mui/x-date-pickers/LocalizationProvider';
import { AdapterDayjs } from '@mui/x-date-pickers/AdapterDayjs';
import { enUS as pickersEnUS, heIL as pickersHeIL } from '@mui/x-date-pickers/locales';
import 'dayjs/locale/he';
import { useMemo, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import rtlPlugin from 'stylis-plugin-rtl';
import { primaryLanguage } from '../lib/localization';
import { buildTheme } from '../kit/theme';
import { useThemeStore } from '../kit/themeMode';

// Right-to-left styles are produced by mirroring every rule in a separate style cache.
const caches = {
  ltr: createCache({ key: 'mui' }),
  rtl: createCache({ key: 'muirtl', stylisPlugins: [rtlPlugin] }),
};

/** Theme (mode, direction, toolkit texts) and date localisation for everything below. */
export function ThemeFrame({ children }: { children: ReactNode }) {
  const { i18n } = useTranslation(undefined, { useSuspense: false });
  const direction = i18n.dir(i18n.language);
  const language = i18n.language;
  const mode = useThemeStore((s) => s.mode);
  const theme = useMemo(() => buildTheme(mode, direction, language), [mode, direction, language]);
  const dateLanguage = primaryLanguage();
  const dateTexts = (dateLanguage === 'he' ? pickersHeIL : pickersEnUS).components.MuiLocalizationProvider
    .defaultProps.localeText;
  return (
    <CacheProvider value={caches[direction]}>
      <ThemeProvider theme={theme}>
        <CssBaseline />
        <LocalizationProvider dateAdapter={AdapterDayjs} adapterLocale={dateLanguage} localeText={dateTexts}>
          {children}
        </LocalizationProvider>
      </ThemeProvider>
    </CacheProvider>
  );
}
