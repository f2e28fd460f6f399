import { useEffect } from 'react';
import { NavigationType, useLocation, useNavigate, useNavigationType, useParams } from 'react-router';
import { getRequest } from '../workspace/store/tree';
import { EXPLORER_PATH, tabsAlreadySet } from './requestRoute';
import { explorerState } from './state/explorerState';

/**
 * Keeps the open request in step with "/api-explorer/request/:requestId": a route naming another
 * request opens its tab; one naming no stored request goes back to "/api-explorer".
 * Waits for `ready` (the tabs' restore), which would otherwise replace the tab it opened.
 */
export function useRequestRoute(ready: boolean): void {
  const { requestId } = useParams();
  const navigate = useNavigate();
  const location = useLocation();
  // Back, forward and a reload come from outside, even to an entry a tab action made.
  const tabsSet = useNavigationType() !== NavigationType.Pop && tabsAlreadySet(location.state);
  useEffect(() => {
    if (!ready || !requestId || tabsSet || requestId === explorerState.getState().activeRequestId) return;
    let current = true;
    getRequest(requestId).then(
      (request) => {
        if (!current) return;
        if (request) explorerState.getState().openTab(request);
        else void navigate(EXPLORER_PATH, { replace: true });
      },
      (error: unknown) => console.error('[API Explorer] failed to read the request of the route', error),
    );
    return () => {
      current = false;
    };
  }, [ready, requestId, tabsSet, navigate]);
}
