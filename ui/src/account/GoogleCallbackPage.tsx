import { Box, Button, CircularProgress, Stack, Typography } from '@mui/material';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useSearchParams } from 'react-router';
import { completeGoogleLogin } from './accountCalls';
import { AuthTheme } from './AuthFrame';
import { completeSignIn, sendSignupEvent } from './signInFlow';

/** Where the browser returns from Google (web build only); finishes the sign-in once. */
export function GoogleCallbackPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [query] = useSearchParams();
  const [failed, setFailed] = useState(false);
  const started = useRef(false);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    const state = (query.get('state') ?? '').trim();
    const code = (query.get('code') ?? '').trim();
    if (!state || !code) {
      setFailed(true);
      return;
    }
    void (async () => {
      try {
        const { workspace, isNewUser } = await completeGoogleLogin(state, code);
        if (isNewUser) sendSignupEvent();
        await completeSignIn(workspace, navigate);
      } catch {
        setFailed(true);
      }
    })();
  }, [query, navigate]);

  return (
    <AuthTheme>
      <Box sx={{ height: '100%', display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
        {failed ? (
          <Stack spacing={1} sx={{ alignItems: 'center' }}>
            <Typography color="error">{t('login.googleError', 'Google sign-in failed. Please try again.')}</Typography>
            <Button variant="text" onClick={() => navigate('/login', { replace: true })} sx={{ textTransform: 'none' }}>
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
