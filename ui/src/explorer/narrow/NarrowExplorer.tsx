import ListAltIcon from '@mui/icons-material/ListAlt';
import FolderCopyOutlinedIcon from '@mui/icons-material/FolderCopyOutlined';
import HttpIcon from '@mui/icons-material/Http';
import { BottomNavigation, BottomNavigationAction, Box, Paper } from '@mui/material';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ApiRequest } from '../../workspace/records';
import { RequestArea } from '../RequestArea';
import { useOpenRequest } from '../requestRoute';
import { useExplorerState } from '../state/explorerState';
import { TabStrip } from '../tabs/TabStrip';
import { AllRequestsList } from './AllRequestsList';
import { TOP_PLACE, type BrowserPlace } from './browserPlace';
import { CollectionsBrowser } from './CollectionsBrowser';

type NarrowView = 'collections' | 'allRequests' | 'request';

/** The page below 900 px: one view at a time over a bottom navigation. */
export function NarrowExplorer() {
  const { t } = useTranslation();
  const draftId = useExplorerState((state) => state.draftRequest?.id ?? null);
  const [view, setView] = useState<NarrowView>(draftId ? 'request' : 'collections');
  const [place, setPlace] = useState<BrowserPlace>(TOP_PLACE);
  const openRequest = useOpenRequest();

  // Another request on show (opened here, by the route or by a restore) brings its view forward.
  const shownDraft = useRef(draftId);
  useEffect(() => {
    if (draftId !== null && draftId !== shownDraft.current) setView('request');
    shownDraft.current = draftId;
  }, [draftId]);

  const open = (request: ApiRequest) => {
    openRequest(request);
    setView('request');
  };

  return (
    <Box
      sx={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', height: '100%', minHeight: 0 }}
    >
      <Box
        data-testid="narrow-view"
        // The collections browser scrolls here; All Requests and the open request scroll inside.
        sx={{ flex: 1, minHeight: 0, overflowY: view === 'collections' ? 'auto' : 'hidden' }}
      >
        {view === 'collections' && (
          <CollectionsBrowser place={place} onPlace={setPlace} onOpenRequest={open} />
        )}
        {view === 'allRequests' && <AllRequestsList onOpenRequest={open} />}
        {view === 'request' && (
          <Box sx={{ height: '100%', display: 'flex', flexDirection: 'column' }}>
            <TabStrip />
            <Box sx={{ flex: 1, minHeight: 0 }}>
              <RequestArea />
            </Box>
          </Box>
        )}
      </Box>
      <Paper square elevation={0} sx={{ borderTop: 1, borderColor: 'divider' }}>
        <BottomNavigation showLabels value={view} onChange={(_event, next: NarrowView) => setView(next)}>
          <BottomNavigationAction
            value="collections"
            label={t('apiExplorer.collections', 'Collections')}
            icon={<FolderCopyOutlinedIcon />}
          />
          <BottomNavigationAction
            value="allRequests"
            label={t('apiExplorer.allRequests', 'All Requests')}
            icon={<ListAltIcon />}
          />
          <BottomNavigationAction
            value="request"
            label={t('apiExplorer.request', 'Request')}
            icon={<HttpIcon />}
          />
        </BottomNavigation>
      </Paper>
    </Box>
  );
}
