import { useEffect } from 'react';
import { useNavigate } from 'react-router';
import { takeSignInTarget, useSessionCheck, type SessionStatus } from './signInFlow';

/** The sign-in and sign-up pages' session check: a restored session goes to the sign-in target. */
export function useSignedInRedirect(): SessionStatus {
  const status = useSessionCheck();
  const navigate = useNavigate();
  useEffect(() => {
    if (status === 'authenticated') navigate(takeSignInTarget(), { replace: true });
  }, [status, navigate]);
  return status;
}
