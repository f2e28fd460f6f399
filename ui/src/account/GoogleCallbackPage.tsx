import { Box, Button, CircularProgress, Stack, Typography } from '@mui/material';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useSearchParams } from 'react-router';
import { completeGoogleLogin } from '../api/account';
import { AuthTheme } from './AuthFrame';
import { completeSignIn, sendSignupEvent } from './signInFlow';

/** Where the browser returns from Google (web build only); finishes the sign-in once. */
export function GoogleCallbackPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [query] = useSearchParams();
  const state = (query.get('state') ?? '').trim();
  const code = (query.get('code') ?? '').trim();
  const missing = !state || !code;
  const [exchangeFailed, setExchangeFailed] = useState(false);
  const failed = missing || exchangeFailed;
  const started = useRef(false);

  useEffect(() => {
    if (started.current || missing) return;
    started.current = true;
    void (async () => {
      try {
        const { workspace, isNewUser } = await completeGoogleLogin(state, code);
        if (isNewUser) sendSignupEvent();
        await completeSignIn(workspace, navigate);
      } catch {
        setExchangeFailed(true);
      }
    })();
  }, [state, code, missing, navigate]);

  return (
    <AuthTheme>
      <Box sx={{ height: '100%', display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
        {failed ? (
          <Stack spacing={1} sx={{ alignItems: 'center' }}>
            <Typography color="error">
              {t('login.googleError', 'Google sign-in failed. Please try again.')}
            </Typography>
            <Button
              variant="text"
              onClick={() => navigate('/login', { replace: true })}
              sx={{ textTransform: 'none' }}
            >
              {t('login.backToLogin', 'Back to sign in')}
            </Button>
          </Stack>
        ) : (
          <Stack spacing={2} sx={{ alignItems: 'center' }}>
            <CircularProgress />
            <Typography>{t('login.googleSigningIn', 'Signing you in…')}</Typography>
          </Stack>
        )}
      </Box>
    </AuthTheme>
  );
}
