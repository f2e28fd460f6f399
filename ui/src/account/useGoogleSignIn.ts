import { useState } from 'react';
import { useNavigate } from 'react-router';
import { completeGoogleLogin, startGoogleLogin } from '../api/account';
import { desktopGoogleLogin } from './desktopGoogleLogin';
import { desktopOAuthHost } from './desktopHost';
import { completeSignIn, pendingInvite, sendSignupEvent } from './signInFlow';

/**
 * The Google step of the sign-in and sign-up pages. In the desktop program the whole flow runs
 * here; in a browser the window leaves for Google and the button stays busy while it does.
 * `run` resolves false when the flow failed.
 */
export function useGoogleSignIn(): { busy: boolean; run(): Promise<boolean> } {
  const navigate = useNavigate();
  const [busy, setBusy] = useState(false);
  async function run(): Promise<boolean> {
    setBusy(true);
    try {
      const host = desktopOAuthHost();
      if (!host) {
        window.location.assign(await startGoogleLogin(pendingInvite()));
        return true;
      }
      const { state, code, redirectUri } = await desktopGoogleLogin(host, pendingInvite());
      const { workspace, isNewUser } = await completeGoogleLogin(state, code, redirectUri, true);
      if (isNewUser) sendSignupEvent();
      await completeSignIn(workspace, navigate);
      return true;
    } catch {
      setBusy(false);
      return false;
    }
  }
  return { busy, run };
}
