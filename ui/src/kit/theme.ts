// The theme every screen is drawn with: palette, writing direction, control defaults and the
// toolkit's own texts in the interface language.
import { createTheme, type Theme } from '@mui/material/styles';
import { enUS, heIL } from '@mui/material/locale';
import { enUS as pickersEnUS, heIL as pickersHeIL } from '@mui/x-date-pickers/locales';
import type { ThemeMode } from './themeMode';

export const BRAND = {
  green: '#76ff03',
  lime: '#c6ff00',
  nearBlack: '#0a0a0a',
  devRed: '#d62828',
};

const noAutoCorrection = { autoCapitalize: 'off', autoCorrect: 'off', spellCheck: false };

export function buildTheme(mode: ThemeMode, direction: 'ltr' | 'rtl', language: string): Theme {
  const hebrew = language === 'he';
  return createTheme(
    {
      direction,
      palette: {
        mode,
        primary: { main: '#8bc34a', light: '#aed581', dark: '#689f38' },
        secondary: { main: '#cddc39', light: '#dce775', dark: '#afb42b' },
      },
      typography: { fontFamily: 'Roboto, "Helvetica Neue", Arial, sans-serif' },
      components: {
        MuiInputBase: { defaultProps: { slotProps: { input: noAutoCorrection } } },
        MuiCssBaseline: {
          styleOverrides: {
            'html, body, #root': { height: '100%', overflow: 'hidden', overscrollBehavior: 'none' },
          },
        },
      },
    },
    hebrew ? heIL : enUS,
    hebrew ? pickersHeIL : pickersEnUS,
  );
}

/** The sign-in, sign-up and Google callback pages are dark whatever the chosen mode. */
export function buildAuthTheme(direction: 'ltr' | 'rtl', language: string): Theme {
  const base = buildTheme('dark', direction, language);
  return createTheme(base, {
    palette: {
      background: { default: '#121212', paper: '#1a1a1a' },
      text: { primary: '#ffffff' },
      primary: { main: BRAND.green, light: BRAND.lime, dark: '#64dd17', contrastText: BRAND.nearBlack },
    },
    components: {
      MuiButton: {
        styleOverrides: {
          containedPrimary: { '&:hover': { backgroundColor: BRAND.lime } },
        },
      },
    },
  });
}
