import { useCallback } from 'react';
import { useNavigate, type NavigateFunction } from 'react-router';
import type { ApiRequest } from '../workspace/records';
import { explorerState } from './state/explorerState';

export const EXPLORER_PATH = '/api-explorer';

export const requestPath = (id: string): string => `${EXPLORER_PATH}/request/${encodeURIComponent(id)}`;

/**
 * The history state of a route shown by code that has already opened, switched or closed the tab
 * it names. The route step leaves such a route alone: it can land after a later action (a close
 * pressed just after a tab click) and would otherwise open the closed tab again.
 */
const TABS_SET = { tabsSet: true } as const;

export const tabsAlreadySet = (state: unknown): boolean =>
  typeof state === 'object' && state !== null && (state as { tabsSet?: unknown }).tabsSet === true;

/** Shows the route of the tab just made active, or the explorer's root when none is. */
export function showTabRoute(navigate: NavigateFunction, id: string | null, replace = false): void {
  void navigate(id ? requestPath(id) : EXPLORER_PATH, { state: TABS_SET, replace });
}

/** Opens the request in its tab and shows its route. */
export function useOpenRequest(): (request: ApiRequest) => void {
  const navigate = useNavigate();
  return useCallback(
    (request) => {
      explorerState.getState().openTab(request);
      showTabRoute(navigate, request.id);
    },
    [navigate],
  );
}
