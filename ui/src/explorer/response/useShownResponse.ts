import { useMemo } from 'react';
import { useNewestResponseLog } from '../../workspace/queries';
import { useExplorerState } from '../state/explorerState';
import { bodyType } from './bodyType';
import type { ShownResponse } from './StatusLine';

/**
 * The active response, else the newest history entry of the active request, with its body type
 * detected once for every view that needs it. So a request opened again shows its last result.
 * The history is read only while there is no active response: a send then never waits for its
 * stored bodies to be read back.
 */
export function useShownResponse(): ShownResponse | null {
  const active = useExplorerState((state) => state.activeResponse);
  const requestId = useExplorerState((state) => state.activeRequestId);
  const { data: newest } = useNewestResponseLog(requestId, active === null);
  const response = active ?? newest?.response ?? null;
  return useMemo(() => response && { response, type: bodyType(response.headers, response.body) }, [response]);
}
