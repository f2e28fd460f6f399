import { useMemo, useState } from 'react';
import { useNewestResponseLog } from '../../workspace/queries';
import type { ResponseRecord } from '../../workspace/records';
import { useExplorerState } from '../state/explorerState';
import { bodyType } from './bodyType';
import type { ShownResponse } from './StatusLine';

/**
 * The active response, else the newest history entry of the active request, with its body type
 * detected once for every view that needs it. So a request opened again shows its last result.
 * The history is read only when it has to be: while a send of the request on show runs, its
 * newest entry is the response shown before the send, kept here, so the send never waits for a
 * stored body of megabytes to be read back.
 */
export function useShownResponse(): ShownResponse | null {
  const active = useExplorerState((state) => state.activeResponse);
  const requestId = useExplorerState((state) => state.activeRequestId);
  const isExecuting = useExplorerState((state) => state.isExecuting);
  const [last, setLast] = useState<{ requestId: string | null; response: ResponseRecord } | null>(null);
  const carried = active === null && isExecuting && last?.requestId === requestId ? last.response : null;
  const { data: newest } = useNewestResponseLog(requestId, active === null && carried === null);
  const response = active ?? carried ?? newest?.response ?? null;
  if (response && (last?.response !== response || last.requestId !== requestId))
    setLast({ requestId, response });
  return useMemo(() => response && { response, type: bodyType(response.headers, response.body) }, [response]);
}
