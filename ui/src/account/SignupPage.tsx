import { Box, Button, Divider, Stack, TextField } from '@mui/material';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { emailSignupConfirm, emailSignupStart } from '../api/account';
import { AuthCard, AuthProgress, OtherPageLink, SubmitButton } from './AuthFrame';
import { GoogleButton } from './GoogleButton';
import { completeSignIn, sendSignupEvent } from './signInFlow';
import { isSignupCode, validateSignup, type SignupErrors, type SignupFields } from './signupRules';
import { useGoogleSignIn } from './useGoogleSignIn';
import { useSignedInRedirect } from './useSignedInRedirect';

const EMPTY_FIELDS: SignupFields = { name: '', email: '', password: '', confirm_password: '' };

interface Challenge {
  challengeId: string;
  email: string;
}

export function SignupPage() {
  const status = useSignedInRedirect();
  const [challenge, setChallenge] = useState<Challenge | null>(null);
  const [error, setError] = useState<string | null>(null);
  if (status !== 'unauthenticated') return <AuthProgress />;
  return challenge ? (
    <CodeStep
      challenge={challenge}
      error={error}
      setError={setError}
      onChangeEmail={() => {
        setError(null);
        setChallenge(null);
      }}
    />
  ) : (
    <DetailsStep error={error} setError={setError} onStarted={setChallenge} />
  );
}

interface StepProps {
  error: string | null;
  setError(error: string | null): void;
}

function DetailsStep({ error, setError, onStarted }: StepProps & { onStarted(challenge: Challenge): void }) {
  const { t } = useTranslation();
  const google = useGoogleSignIn();
  const [fields, setFields] = useState<SignupFields>(EMPTY_FIELDS);
  const [errors, setErrors] = useState<SignupErrors>({});
  const [checked, setChecked] = useState(false);
  const [submitting, setSubmitting] = useState(false);

  function edit(name: keyof SignupFields, value: string) {
    const next = { ...fields, [name]: value };
    setFields(next);
    if (checked) setErrors(validateSignup(next));
  }

  async function submit(event: FormEvent) {
    event.preventDefault();
    setChecked(true);
    const found = validateSignup(fields);
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    setError(null);
    setSubmitting(true);
    try {
      const { challengeId } = await emailSignupStart(fields.name, fields.email, fields.password);
      onStarted({ challengeId, email: fields.email });
    } catch {
      setError(t('signup.error', 'Could not start signup. Please try again.'));
      setSubmitting(false);
    }
  }

  async function signUpWithGoogle() {
    setError(null);
    if (!(await google.run())) setError(t('signup.googleError', 'Google sign-up failed. Please try again.'));
  }

  const field = (
    name: keyof SignupFields,
    label: string,
    extra: Partial<Parameters<typeof TextField>[0]>,
  ) => (
    <TextField
      name={name}
      label={label}
      fullWidth
      value={fields[name]}
      onChange={(e) => edit(name, e.target.value)}
      error={errors[name] !== undefined}
      helperText={errors[name] ? t(errors[name]) : undefined}
      {...extra}
    />
  );

  return (
    <AuthCard
      title={t('signup.title', 'Create account')}
      subtitle={t('signup.subtitle', 'Get started — create your Corvane account.')}
      error={error}
    >
      <Box component="form" noValidate onSubmit={submit}>
        <Stack spacing={2}>
          {field('name', t('signup.name', 'Full name'), { autoComplete: 'name', autoFocus: true })}
          {field('email', t('signup.email', 'Email'), { type: 'email', autoComplete: 'email' })}
          {field('password', t('signup.password', 'Password'), {
            type: 'password',
            autoComplete: 'new-password',
          })}
          {field('confirm_password', t('signup.confirmPassword', 'Confirm password'), {
            type: 'password',
            autoComplete: 'new-password',
          })}
          <SubmitButton submitting={submitting}>{t('signup.submit', 'Create account')}</SubmitButton>
          <Divider>{t('signup.or', 'or')}</Divider>
          <GoogleButton
            label={t('signup.google', 'Sign up with Google')}
            busy={google.busy}
            disabled={submitting}
            onClick={() => void signUpWithGoogle()}
          />
        </Stack>
      </Box>
      <OtherPageLink
        question={t('signup.haveAccount', 'Already have an account?')}
        label={t('signup.signIn', 'Sign in')}
        to="/login"
      />
    </AuthCard>
  );
}

function CodeStep({
  challenge,
  error,
  setError,
  onChangeEmail,
}: StepProps & { challenge: Challenge; onChangeEmail(): void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [pin, setPin] = useState('');
  const [invalid, setInvalid] = useState(false);
  const [submitting, setSubmitting] = useState(false);

  async function submit(event: FormEvent) {
    event.preventDefault();
    const wrongShape = !isSignupCode(pin);
    setInvalid(wrongShape);
    if (wrongShape) return;
    setError(null);
    setSubmitting(true);
    try {
      const workspace = await emailSignupConfirm(challenge.challengeId, pin);
      sendSignupEvent();
      await completeSignIn(workspace, navigate);
    } catch {
      setError(t('signup.pinError', 'Invalid or expired code. Please try again.'));
      setSubmitting(false);
    }
  }

  return (
    <AuthCard
      title={t('signup.pinTitle', 'Enter your code')}
      subtitle={t('signup.pinSubtitle', {
        defaultValue: 'We emailed a 6-digit code to {{email}}. Enter it to finish creating your account.',
        email: challenge.email,
      })}
      error={error}
    >
      <Box component="form" noValidate onSubmit={submit}>
        <Stack spacing={2}>
          <TextField
            name="pin"
            label={t('signup.pin', 'Verification code')}
            autoComplete="one-time-code"
            autoFocus
            fullWidth
            value={pin}
            onChange={(e) => setPin(e.target.value)}
            error={invalid}
            helperText={
              invalid ? t('signup.validation.pin', 'Enter the 6-digit code from your email.') : undefined
            }
            slotProps={{ htmlInput: { inputMode: 'numeric' } }}
          />
          <SubmitButton submitting={submitting}>{t('signup.pinSubmit', 'Verify & continue')}</SubmitButton>
          <Button variant="text" color="inherit" onClick={onChangeEmail} sx={{ textTransform: 'none' }}>
            {t('signup.changeEmail', 'Use a different email')}
          </Button>
        </Stack>
      </Box>
    </AuthCard>
  );
}
