import { Box, List } from '@mui/material';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useAllFolders, useAllRequests, useCollections } from '../../workspace/queries';
import type { ApiRequest } from '../../workspace/records';
import { allRequestsRows, type AllRequestsRow } from './allRequestsRows';
import { NarrowViewHeader } from './NarrowViewHeader';
import { NarrowEmpty, NarrowLoading, NarrowRequestRow } from './NarrowRows';

/** Every request by name, with where it lives. */
export function AllRequestsList({ onOpenRequest }: { onOpenRequest(request: ApiRequest): void }) {
  const { t, i18n } = useTranslation();
  const requests = useAllRequests();
  const collections = useCollections();
  const folders = useAllFolders();
  const rows = useMemo(
    () => allRequestsRows(requests.data ?? [], collections.data ?? [], folders.data ?? [], i18n.language),
    [requests.data, collections.data, folders.data, i18n.language],
  );
  const loading = requests.isPending || collections.isPending || folders.isPending;
  return (
    <Box sx={{ display: 'flex', flexDirection: 'column', height: '100%', minHeight: 0 }}>
      <NarrowViewHeader title={t('apiExplorer.allRequests', 'All Requests')} />
      {loading ? (
        <NarrowLoading />
      ) : rows.length === 0 ? (
        <NarrowEmpty text={t('apiExplorer.noRequests', 'No requests')} />
      ) : (
        <WindowedRows rows={rows} onOpenRequest={onOpenRequest} />
      )}
    </Box>
  );
}

/** A row with its second line. */
const ROW_ESTIMATE_PX = 64;

/** Only the rows in view are drawn, so a workspace of thousands of requests scrolls freely. */
function WindowedRows({
  rows,
  onOpenRequest,
}: {
  rows: AllRequestsRow[];
  onOpenRequest(request: ApiRequest): void;
}) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_ESTIMATE_PX,
    getItemKey: (index) => rows[index].request.id,
    overscan: 8,
  });
  return (
    <Box ref={scroller} sx={{ flex: 1, minHeight: 0, overflowY: 'auto' }}>
      <List disablePadding sx={{ position: 'relative', height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((item) => {
          const { request, secondLine } = rows[item.index];
          return (
            <Box
              key={item.key}
              data-index={item.index}
              ref={virtualizer.measureElement}
              sx={{ position: 'absolute', top: 0, insetInlineStart: 0, width: '100%' }}
              style={{ transform: `translateY(${item.start}px)` }}
            >
              <NarrowRequestRow request={request} secondLine={secondLine} onOpen={onOpenRequest} />
            </Box>
          );
        })}
      </List>
    </Box>
  );
}
