import { Box, Divider, Stack, TextField } from '@mui/material';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { signIn } from '../api/account';
import { AuthCard, AuthProgress, OtherPageLink, SubmitButton } from './AuthFrame';
import { GoogleButton } from './GoogleButton';
import { completeSignIn } from './signInFlow';
import { useGoogleSignIn } from './useGoogleSignIn';
import { useSignedInRedirect } from './useSignedInRedirect';

const INVALID_INPUT = 'Invalid input';

export function LoginPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const status = useSignedInRedirect();
  const google = useGoogleSignIn();
  const [loginName, setLoginName] = useState('');
  const [password, setPassword] = useState('');
  const [checked, setChecked] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const [error, setError] = useState<string | null>(null);

  if (status !== 'unauthenticated') return <AuthProgress />;

  async function submit(event: FormEvent) {
    event.preventDefault();
    setChecked(true);
    if (loginName === '' || password === '') return;
    setError(null);
    setSubmitting(true);
    try {
      await completeSignIn(await signIn(loginName, password), navigate);
    } catch {
      setError(t('login.error', 'Invalid credentials. Please try again.'));
      setSubmitting(false);
    }
  }

  async function continueWithGoogle() {
    setError(null);
    if (!(await google.run())) setError(t('login.googleError', 'Google sign-in failed. Please try again.'));
  }

  return (
    <AuthCard
      title={t('login.title', 'Sign In')}
      subtitle={t('login.subtitle', 'Welcome back — enter your credentials to continue.')}
      error={error}
    >
      <Box component="form" noValidate onSubmit={submit}>
        <Stack spacing={2}>
          <TextField
            name="login_name"
            label={t('login.loginName', 'Username')}
            autoComplete="username"
            autoFocus
            fullWidth
            value={loginName}
            onChange={(e) => setLoginName(e.target.value)}
            error={checked && loginName === ''}
            helperText={checked && loginName === '' ? INVALID_INPUT : undefined}
          />
          <TextField
            name="password"
            type="password"
            label={t('login.password', 'Password')}
            autoComplete="current-password"
            fullWidth
            value={password}
            onChange={(e) => setPassword(e.target.value)}
            error={checked && password === ''}
            helperText={checked && password === '' ? INVALID_INPUT : undefined}
          />
          <SubmitButton submitting={submitting}>{t('login.submit', 'Sign In')}</SubmitButton>
          <Divider>{t('login.or', 'or')}</Divider>
          <GoogleButton
            label={t('login.google', 'Continue with Google')}
            busy={google.busy}
            disabled={submitting}
            onClick={() => void continueWithGoogle()}
          />
        </Stack>
      </Box>
      <OtherPageLink
        question={t('login.noAccount', "Don't have an account?")}
        label={t('login.signUp', 'Sign up')}
        to="/signup"
      />
    </AuthCard>
  );
}
