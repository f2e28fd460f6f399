import { Box, Tooltip } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { buildSettings, isDevelopmentBuild } from '../lib/buildSettings';
import { BRAND } from './theme';

/** The red "DEV" label of development builds; nothing in production builds. */
export function DevBadge() {
  const { t } = useTranslation();
  if (!isDevelopmentBuild(buildSettings())) return null;
  return (
    <Tooltip title={t('userMenu.devBadgeTitle', 'Development build')}>
      <Box
        component="span"
        sx={{
          bgcolor: BRAND.devRed,
          color: '#fff',
          fontWeight: 700,
          fontSize: 11,
          lineHeight: 1,
          px: 0.75,
          py: 0.5,
          borderRadius: 1,
          letterSpacing: 0.5,
        }}
      >
        {t('userMenu.devBadge', 'DEV')}
      </Box>
    </Tooltip>
  );
}
