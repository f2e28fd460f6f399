import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import type { ApiRequest } from '../workspace/records';
import { explorerState } from './state/explorerState';

export const EXPLORER_PATH = '/api-explorer';

export const requestPath = (id: string): string => `${EXPLORER_PATH}/request/${encodeURIComponent(id)}`;

/** Opens the request in its tab and shows its route. */
export function useOpenRequest(): (request: ApiRequest) => void {
  const navigate = useNavigate();
  return useCallback(
    (request) => {
      explorerState.getState().openTab(request);
      void navigate(requestPath(request.id));
    },
    [navigate],
  );
}
