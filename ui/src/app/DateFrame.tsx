import { AdapterDayjs } from '@mui/x-date-pickers/AdapterDayjs';
import { LocalizationProvider } from '@mui/x-date-pickers/LocalizationProvider';
import { enUS as pickersEnUS, heIL as pickersHeIL } from '@mui/x-date-pickers/locales';
import 'dayjs/locale/he';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { primaryLanguage } from '../lib/localization';

/**
 * Date localisation for the signed-in screens, the only ones with date fields; it loads with
 * them, so the sign-in pages start without the date library.
 */
export function DateFrame({ children }: { children: ReactNode }) {
  useTranslation(undefined, { useSuspense: false }); // drawn again on every language change
  const dateLanguage = primaryLanguage();
  const dateTexts = (dateLanguage === 'he' ? pickersHeIL : pickersEnUS).components.MuiLocalizationProvider
    .defaultProps.localeText;
  return (
    <LocalizationProvider dateAdapter={AdapterDayjs} adapterLocale={dateLanguage} localeText={dateTexts}>
      {children}
    </LocalizationProvider>
  );
}
