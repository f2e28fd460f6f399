import { Box, useMediaQuery } from '@mui/material';
import { useState } from 'react';
import { isNarrow } from '../kit/narrowLayout';
import { RequestEditor } from './editor/RequestEditor';
import { useElementHeight } from './editor/useElementHeight';
import { useSendShortcut } from './editor/useSendShortcut';
import { ResponsePanel } from './response/ResponsePanel';
import { useExplorerState } from './state/explorerState';
import { ExplorerVariablesProvider } from './variables/ExplorerVariablesProvider';

/** Room kept for the editor's tab row and a line of its content above the response panel. */
const EDITOR_TABS_ROOM = 88;

/** The open request: its URL bar and editor tabs, and the response panel under them. */
export function RequestArea() {
  const narrow = useMediaQuery(isNarrow);
  const draft = useExplorerState((state) => state.draftRequest);
  const [area, setArea] = useState<HTMLDivElement | null>(null);
  const [bar, setBar] = useState<HTMLDivElement | null>(null);
  const areaHeight = useElementHeight(area);
  const barHeight = useElementHeight(bar);
  useSendShortcut();
  return (
    <ExplorerVariablesProvider>
      <Box
        ref={setArea}
        data-testid="request-area"
        sx={{
          flex: 1,
          height: '100%',
          minHeight: 0,
          display: 'flex',
          flexDirection: 'column',
          overflowY: narrow ? 'auto' : 'hidden',
        }}
      >
        <RequestEditor key={draft?.id ?? ''} draft={draft} barRef={setBar} />
        <ResponsePanel available={areaHeight - barHeight - EDITOR_TABS_ROOM} />
      </Box>
    </ExplorerVariablesProvider>
  );
}
