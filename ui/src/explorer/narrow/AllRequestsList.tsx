import { List } from '@mui/material';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useAllFolders, useAllRequests, useCollections } from '../../workspace/queries';
import type { ApiRequest } from '../../workspace/records';
import { allRequestsRows } from './allRequestsRows';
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
    <>
      <NarrowViewHeader title={t('apiExplorer.allRequests', 'All Requests')} />
      {loading ? (
        <NarrowLoading />
      ) : rows.length === 0 ? (
        <NarrowEmpty text={t('apiExplorer.noRequests', 'No requests')} />
      ) : (
        <List disablePadding>
          {rows.map(({ request, secondLine }) => (
            <NarrowRequestRow
              key={request.id}
              request={request}
              secondLine={secondLine}
              onOpen={onOpenRequest}
            />
          ))}
        </List>
      )}
    </>
  );
}
