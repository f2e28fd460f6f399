import createCache from '@emotion/cache';
import { CacheProvider } from '@emotion/react';
import { CssBaseline, ThemeProvider } from '@mui/material';
import { useMemo, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import rtlPlugin from 'stylis-plugin-rtl';
import { buildTheme } from '../kit/theme';
import { useThemeStore } from '../kit/themeMode';

// Right-to-left styles are produced by mirroring every rule in a separate style cache.
const caches = {
  ltr: createCache({ key: 'mui' }),
  rtl: createCache({ key: 'muirtl', stylisPlugins: [rtlPlugin] }),
};

/** Theme (mode, direction, toolkit texts) for everything below; date localisation is `DateFrame`'s. */
export function ThemeFrame({ children }: { children: ReactNode }) {
  const { i18n } = useTranslation(undefined, { useSuspense: false });
  const direction = i18n.dir(i18n.language);
  const language = i18n.language;
  const mode = useThemeStore((s) => s.mode);
  const theme = useMemo(() => buildTheme(mode, direction, language), [mode, direction, language]);
  return (
    <CacheProvider value={caches[direction]}>
      <ThemeProvider theme={theme}>
        <CssBaseline />
        {children}
      </ThemeProvider>
    </CacheProvider>
  );
}
