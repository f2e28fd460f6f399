import { useEffect } from 'react';
import { useNavigate, useParams } from 'react-router';
import { getRequest } from '../workspace/store/tree';
import { EXPLORER_PATH } from './requestRoute';
import { explorerState } from './state/explorerState';

/**
 * Keeps the open request in step with "/api-explorer/request/:requestId": a route naming another
 * request opens its tab; one naming no stored request goes back to "/api-explorer".
 * Waits for `ready` (the tabs' restore), which would otherwise replace the tab it opened.
 */
export function useRequestRoute(ready: boolean): void {
  const { requestId } = useParams();
  const navigate = useNavigate();
  useEffect(() => {
    if (!ready || !requestId || requestId === explorerState.getState().activeRequestId) return;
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
  }, [ready, requestId, navigate]);
}
