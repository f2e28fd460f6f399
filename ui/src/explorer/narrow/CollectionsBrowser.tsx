import FolderOutlinedIcon from '@mui/icons-material/FolderOutlined';
import InventoryOutlinedIcon from '@mui/icons-material/Inventory2Outlined';
import { Divider, List, ListSubheader } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { useCollections, useFolderRequests, useFolders, useRequests } from '../../workspace/queries';
import type { ApiRequest } from '../../workspace/records';
import { useCreateNewDialog } from '../dialogs/createNewDialogStore';
import { explorerState } from '../state/explorerState';
import { TOP_PLACE, type BrowserPlace } from './browserPlace';
import { NarrowViewHeader } from './NarrowViewHeader';
import { NarrowContainerRow, NarrowEmpty, NarrowLoading, NarrowRequestRow } from './NarrowRows';

interface BrowserProps {
  place: BrowserPlace;
  onPlace(place: BrowserPlace): void;
  onOpenRequest(request: ApiRequest): void;
}

/** The drill-down of the narrow layout: collections, then a collection, then a folder. */
export function CollectionsBrowser({ place, onPlace, onOpenRequest }: BrowserProps) {
  switch (place.kind) {
    case 'collections':
      return <CollectionsView onPlace={onPlace} onOpenRequest={onOpenRequest} />;
    case 'collection':
      return (
        <CollectionView collectionId={place.collectionId} onPlace={onPlace} onOpenRequest={onOpenRequest} />
      );
    case 'folder':
      return (
        <FolderView
          collectionId={place.collectionId}
          folderId={place.folderId}
          onPlace={onPlace}
          onOpenRequest={onOpenRequest}
        />
      );
  }
}

type ViewProps = Omit<BrowserProps, 'place'>;

function CollectionsView({ onPlace, onOpenRequest }: ViewProps) {
  const { t } = useTranslation();
  const openCreateNew = useCreateNewDialog((state) => state.openDialog);
  const collections = useCollections();
  const uncollected = useRequests(null);
  const loading = collections.isPending || uncollected.isPending;
  const loose = uncollected.data ?? [];
  return (
    <>
      <NarrowViewHeader
        title={t('apiExplorer.collections', 'Collections')}
        add={{
          label: t('apiExplorer.newCollection', 'New Collection'),
          onClick: () => openCreateNew('collection'),
        }}
      />
      {loading ? (
        <NarrowLoading />
      ) : collections.data?.length === 0 && loose.length === 0 ? (
        <NarrowEmpty text={t('apiExplorer.noCollections', 'No collections yet')} />
      ) : (
        <List disablePadding>
          {collections.data?.map((collection) => (
            <NarrowContainerRow
              key={collection.id}
              icon={<InventoryOutlinedIcon color="primary" />}
              name={collection.name}
              onOpen={() => {
                explorerState.getState().setActiveCollection(collection.id);
                onPlace({ kind: 'collection', collectionId: collection.id });
              }}
            />
          ))}
          {loose.length > 0 && (
            <>
              <Divider />
              <ListSubheader disableSticky>{t('apiExplorer.noCollection', 'No Collection')}</ListSubheader>
              {loose.map((request) => (
                <NarrowRequestRow key={request.id} request={request} onOpen={onOpenRequest} />
              ))}
            </>
          )}
        </List>
      )}
    </>
  );
}

function CollectionView({ collectionId, onPlace, onOpenRequest }: ViewProps & { collectionId: string }) {
  const { t } = useTranslation();
  const openCreateNew = useCreateNewDialog((state) => state.openDialog);
  const collections = useCollections();
  const folders = useFolders(collectionId);
  const requests = useRequests(collectionId);
  const collection = collections.data?.find((candidate) => candidate.id === collectionId);
  const loading = collections.isPending || folders.isPending || requests.isPending;
  if (!loading && !collection) return <CollectionsView onPlace={onPlace} onOpenRequest={onOpenRequest} />;
  const folderList = folders.data ?? [];
  const requestList = requests.data ?? [];
  return (
    <>
      <NarrowViewHeader
        title={collection?.name ?? ''}
        onBack={() => onPlace(TOP_PLACE)}
        add={{ label: t('apiExplorer.newRequest', 'New Request'), onClick: () => openCreateNew('request') }}
      />
      {loading ? (
        <NarrowLoading />
      ) : folderList.length === 0 && requestList.length === 0 ? (
        <NarrowEmpty text={t('apiExplorer.noRequests', 'No requests')} />
      ) : (
        <List disablePadding>
          {folderList.map((folder) => (
            <NarrowContainerRow
              key={folder.id}
              icon={<FolderOutlinedIcon color="action" />}
              name={folder.name}
              onOpen={() => onPlace({ kind: 'folder', collectionId, folderId: folder.id })}
            />
          ))}
          {folderList.length > 0 && requestList.length > 0 && <Divider />}
          {requestList.map((request) => (
            <NarrowRequestRow key={request.id} request={request} onOpen={onOpenRequest} />
          ))}
        </List>
      )}
    </>
  );
}

function FolderView({
  collectionId,
  folderId,
  onPlace,
  onOpenRequest,
}: ViewProps & { collectionId: string; folderId: string }) {
  const { t } = useTranslation();
  const openCreateNew = useCreateNewDialog((state) => state.openDialog);
  const folders = useFolders(collectionId);
  const requests = useFolderRequests(folderId);
  const folder = folders.data?.find((candidate) => candidate.id === folderId);
  const loading = folders.isPending || requests.isPending;
  const back = () => onPlace({ kind: 'collection', collectionId });
  if (!loading && !folder)
    return <CollectionView collectionId={collectionId} onPlace={onPlace} onOpenRequest={onOpenRequest} />;
  const requestList = requests.data ?? [];
  return (
    <>
      <NarrowViewHeader
        title={folder?.name ?? ''}
        onBack={back}
        add={{ label: t('apiExplorer.newRequest', 'New Request'), onClick: () => openCreateNew('request') }}
      />
      {loading ? (
        <NarrowLoading />
      ) : requestList.length === 0 ? (
        <NarrowEmpty text={t('apiExplorer.noRequests', 'No requests')} />
      ) : (
        <List disablePadding>
          {requestList.map((request) => (
            <NarrowRequestRow key={request.id} request={request} onOpen={onOpenRequest} />
          ))}
        </List>
      )}
    </>
  );
}
