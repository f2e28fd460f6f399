import { useCallback, type Ref } from 'react';
import { Box } from '@mui/material';
import type { ApiRequest } from '../../workspace/records';
import { explorerState } from '../state/explorerState';
import { EditorTabs } from './EditorTabs';
import { patchRequestDraft, type DraftChange } from './requestEdits';
import { UrlBar } from './UrlBar';

/**
 * The URL bar and editor tabs of one request. The caller draws a fresh one for every request
 * (keyed by its id), so every edit made here, even one that lands after the user moved on,
 * belongs to this request and never to the draft shown later.
 */
export function RequestEditor({ draft, barRef }: { draft: ApiRequest | null; barRef: Ref<HTMLDivElement> }) {
  const requestId = draft?.id ?? null;
  const edit = useCallback(
    (change: DraftChange) => {
      if (requestId !== null) patchRequestDraft(explorerState, requestId, change);
    },
    [requestId],
  );
  return (
    <>
      <Box ref={barRef} sx={{ flexShrink: 0 }}>
        <UrlBar draft={draft} edit={edit} />
      </Box>
      <EditorTabs draft={draft} edit={edit} />
    </>
  );
}
