import { Box, Button, Stack, Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { isRouteErrorResponse, useNavigate, useRouteError } from 'react-router';
import { HOME_PATH } from '../account/signInFlow';
import { LogoMark } from '../kit/LogoMark';
import { BRAND } from '../kit/theme';
import { ThemeFrame } from './ThemeFrame';

/**
 * Replaces the whole window when a screen fails to render or load; shows no error detail.
 * It stands in for the root frame, so it brings its own theme.
 */
export function ErrorScreen() {
  const { t } = useTranslation(undefined, { useSuspense: false });
  const error = useRouteError();
  const navigate = useNavigate();
  const title = isRouteErrorResponse(error)
    ? `${error.status} ${error.statusText}`
    : t('error.title', 'Something went wrong');
  return (
    <ThemeFrame>
      <Box
        sx={{
          height: '100%',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          bgcolor: 'background.default',
          p: 3,
        }}
      >
        <Stack spacing={2} sx={{ alignItems: 'center', maxWidth: 480, textAlign: 'center' }}>
          <Box sx={{ bgcolor: BRAND.nearBlack, p: 1.5, borderRadius: 2 }}>
            <LogoMark size={40} />
          </Box>
          <Typography variant="h5" component="h1" sx={{ fontWeight: 700 }}>
            {title}
          </Typography>
          <Typography color="text.secondary">
            {t(
              'error.subtitle',
              'An unexpected error occurred. You can reload the page or head back to your workspace.',
            )}
          </Typography>
          <Stack direction="row" spacing={1.5}>
            <Button variant="contained" onClick={() => window.location.reload()}>
              {t('error.reload', 'Reload')}
            </Button>
            <Button variant="outlined" onClick={() => navigate(HOME_PATH, { replace: true })}>
              {t('error.goHome', 'Go home')}
            </Button>
          </Stack>
        </Stack>
      </Box>
    </ThemeFrame>
  );
}
