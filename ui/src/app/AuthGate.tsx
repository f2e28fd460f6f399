import { useEffect } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router';
import { useAuthStore } from '../account/authStore';
import { rememberSignInTarget, useSessionCheck } from '../account/signInFlow';
import { ConfirmDialog } from '../kit/confirm';
import { FullPageProgress } from '../kit/FullPageProgress';

/** Keeps the workspace screens behind a restored session; nothing below mounts while checking. */
export function AuthGate() {
  const status = useSessionCheck();
  const isAuthenticated = useAuthStore((s) => s.isAuthenticated);
  const location = useLocation();
  if (status === 'checking')
    return (
      <>
        <FullPageProgress />
        {/* The check may ask before discarding another account's unsaved edits; the frame's own
            dialog mounts only after it. */}
        <ConfirmDialog />
      </>
    );
  if (isAuthenticated) return <Outlet />;
  return <RedirectToLogin target={location.pathname + location.search} />;
}

function RedirectToLogin({ target }: { target: string }) {
  const navigate = useNavigate();
  useEffect(() => {
    rememberSignInTarget(target);
    navigate('/login', { replace: true });
  }, [navigate, target]);
  return null;
}
