import { Box, Button, CircularProgress, Typography } from '@mui/material';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams } from 'react-router';
import { runJoin, type JoinSession, type JoinStatus } from './joinFlow';

const HOME = '/api-explorer';

/**
 * "/join-workspace/:invite_id". The steps run once per attempt: a second drawing of the page
 * (React's development double run included) does not join again; "Try again" starts a new attempt.
 */
export function JoinWorkspacePage({ signIn }: { signIn: JoinSession }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const inviteId = useParams().invite_id ?? '';
  const [status, setStatus] = useState<JoinStatus>('checking');
  const [attempt, setAttempt] = useState(0);
  const startedAttempt = useRef<number | null>(null);
  const signInRef = useRef(signIn);

  useEffect(() => {
    if (startedAttempt.current === attempt) return;
    startedAttempt.current = attempt;
    runJoin(inviteId, signInRef.current, () => setStatus('joining')).then(
      (outcome) => {
        if (outcome === 'signed out') {
          navigate('/login', { replace: true });
          return;
        }
        setStatus('success');
        navigate(HOME, { replace: true });
      },
      () => setStatus('error'),
    );
  }, [attempt, inviteId, navigate]);

  const goHome = () => navigate(HOME, { replace: true });
  return (
    <Box
      sx={{
        minHeight: '100vh',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 2,
        p: 3,
        textAlign: 'center',
        bgcolor: 'background.default',
        color: 'text.primary',
      }}
    >
      {(status === 'checking' || status === 'joining') && (
        <>
          <CircularProgress />
          <Typography>
            {status === 'checking'
              ? t('joinWorkspace.checking', 'Preparing your invite…')
              : t('joinWorkspace.joining', 'Joining workspace…')}
          </Typography>
        </>
      )}
      {status === 'success' && (
        <>
          <Typography sx={{ fontWeight: 700 }}>
            {t('joinWorkspace.success', "You've joined the workspace!")}
          </Typography>
          <Button variant="contained" onClick={goHome}>
            {t('joinWorkspace.continue', 'Continue')}
          </Button>
        </>
      )}
      {status === 'error' && (
        <>
          <Typography color="error">
            {t('joinWorkspace.error', "We couldn't process this invite. It may be invalid or expired.")}
          </Typography>
          <Box sx={{ display: 'flex', gap: 1 }}>
            <Button
              variant="contained"
              onClick={() => {
                setStatus('checking');
                setAttempt((n) => n + 1);
              }}
            >
              {t('joinWorkspace.retry', 'Try again')}
            </Button>
            <Button variant="text" onClick={goHome}>
              {t('joinWorkspace.goHome', 'Go home')}
            </Button>
          </Box>
        </>
      )}
    </Box>
  );
}
