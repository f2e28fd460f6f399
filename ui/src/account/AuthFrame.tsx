// The dark frame and card shared by the sign-in, sign-up and Google callback pages, which are
// drawn dark whatever colour mode the rest of the program uses.
import {
  Alert,
  Box,
  Button,
  Card,
  CardContent,
  CircularProgress,
  Link,
  Stack,
  ThemeProvider,
  Typography,
} from '@mui/material';
import { useMemo, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Link as RouterLink } from 'react-router';
import { DevBadge } from '../kit/DevBadge';
import { FullPageProgress } from '../kit/FullPageProgress';
import { LogoMark } from '../kit/LogoMark';
import { buildAuthTheme } from '../kit/theme';
import { pendingInvite } from './signInFlow';

export const AUTH_BACKGROUND = '#121212';

export function AuthTheme({ children }: { children: ReactNode }) {
  const { i18n } = useTranslation();
  const direction = i18n.dir(i18n.language);
  const theme = useMemo(() => buildAuthTheme(direction, i18n.language), [direction, i18n.language]);
  return (
    <ThemeProvider theme={theme}>
      <Box sx={{ height: '100%', overflow: 'auto', bgcolor: AUTH_BACKGROUND, color: '#fff' }}>{children}</Box>
    </ThemeProvider>
  );
}

export function AuthProgress() {
  return (
    <AuthTheme>
      <FullPageProgress background={AUTH_BACKGROUND} />
    </AuthTheme>
  );
}

interface AuthCardProps {
  title: string;
  subtitle: string;
  error: string | null;
  children: ReactNode;
}

/** Logo, title, subtitle, the invitation notice when one is pending, the error notice, content. */
export function AuthCard({ title, subtitle, error, children }: AuthCardProps) {
  const { t } = useTranslation();
  const invited = pendingInvite() !== null;
  return (
    <AuthTheme>
      <Box sx={{ minHeight: '100%', display: 'flex', alignItems: 'center', justifyContent: 'center', p: 2 }}>
        <Card sx={{ width: '100%', maxWidth: 420 }} elevation={8}>
          <CardContent sx={{ p: 4 }}>
            <Stack spacing={2.5}>
              <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
                <LogoMark size={32} />
                <Typography variant="h6" sx={{ fontWeight: 700 }}>
                  Corvane
                </Typography>
                <DevBadge />
              </Stack>
              <Box>
                <Typography variant="h5" component="h1" sx={{ fontWeight: 700 }}>
                  {title}
                </Typography>
                <Typography variant="body2" color="text.secondary">
                  {subtitle}
                </Typography>
              </Box>
              {invited && (
                <Alert severity="info">
                  {t('joinWorkspace.invited', "You're invited to a workspace. Sign in to join.")}
                </Alert>
              )}
              {error && <Alert severity="error">{error}</Alert>}
              {children}
            </Stack>
          </CardContent>
        </Card>
      </Box>
    </AuthTheme>
  );
}

/** The form's main button; it shows a spinner and stays disabled while the form is submitted. */
export function SubmitButton({ submitting, children }: { submitting: boolean; children: ReactNode }) {
  return (
    <Button
      type="submit"
      variant="contained"
      size="large"
      fullWidth
      disabled={submitting}
      startIcon={submitting ? <CircularProgress size={18} color="inherit" /> : undefined}
    >
      {children}
    </Button>
  );
}

/** The line under the card that leads to the other page ("Don't have an account? Sign up"). */
export function OtherPageLink({ question, label, to }: { question: string; label: string; to: string }) {
  return (
    <Typography variant="body2" sx={{ textAlign: 'center' }}>
      {question}{' '}
      <Link component={RouterLink} to={to}>
        {label}
      </Link>
    </Typography>
  );
}
