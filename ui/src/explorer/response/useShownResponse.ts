import { useMemo } from 'react';
import { useResponseLogs } from '../../workspace/queries';
import { useExplorerState } from '../state/explorerState';
import { bodyType } from './bodyType';
import type { ShownResponse } from './StatusLine';

/**
 * The active response, else the newest history entry of the active request, with its body type
 * detected once for every view that needs it. So a request opened again shows its last result.
 */
export function useShownResponse(): ShownResponse | null {
  const active = useExplorerState((state) => state.activeResponse);
  const requestId = useExplorerState((state) => state.activeRequestId);
  const { data: logs } = useResponseLogs(requestId);
  const response = active ?? logs?.[0]?.response ?? null;
  return useMemo(() => response && { response, type: bodyType(response.headers, response.body) }, [response]);
}
