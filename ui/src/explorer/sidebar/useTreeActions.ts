// What the tree's clicks and menu entries do, through the write actions and the explorer state.
import { useQueryClient } from '@tanstack/react-query';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { confirm } from '../../kit/confirm';
import { useWorkspaceActions } from '../../workspace/actions';
import { duplicateRequest, newFolder, newRequest } from '../../workspace/factories';
import { folderRequestsQuery, foldersQuery, requestsQuery } from '../../workspace/queries';
import type { ApiRequest, Collection, Folder } from '../../workspace/records';
import { showTabRoute } from '../requestRoute';
import { explorerState } from '../state/explorerState';
import type { Collapsed } from './useCollapsed';

export interface TreeActions {
  openRequest(request: ApiRequest): void;
  /** Clicking a collection or folder: toggles it and makes it the active one. */
  toggleCollection(collection: Collection): void;
  toggleFolder(folder: Folder): void;
  /** The inline rename's result: the trimmed text, or the old name when it is blank. */
  renameRequest(request: ApiRequest, text: string): Promise<void>;
  duplicateRequest(request: ApiRequest): Promise<void>;
  deleteRequest(request: ApiRequest): Promise<void>;
  renameFolder(folder: Folder, name: string): Promise<void>;
  newRequestIn(folder: Folder): Promise<void>;
  deleteFolder(folder: Folder): Promise<void>;
  renameCollection(collection: Collection, name: string): Promise<void>;
  newFolderIn(collection: Collection): Promise<void>;
  newRequestInCollection(collection: Collection): Promise<void>;
  deleteCollection(collection: Collection): Promise<void>;
}

export function useTreeActions({ toggle, expand }: Pick<Collapsed, 'toggle' | 'expand'>): TreeActions {
  const actions = useWorkspaceActions();
  const client = useQueryClient();
  const navigate = useNavigate();
  const { t } = useTranslation();

  return useMemo(() => {
    const explorer = () => explorerState.getState();
    const open = (request: ApiRequest) => {
      explorer().openTab(request);
      showTabRoute(navigate, request.id);
    };
    const askDelete = (title: string, message: string) =>
      confirm({ title, message, confirmLabel: t('common.delete', 'Delete'), destructive: true });
    // A new request lands last in its list, then opens.
    async function createRequest(collectionId: string, folderId: string | null) {
      const siblings = folderId
        ? await client.fetchQuery(folderRequestsQuery(folderId))
        : await client.fetchQuery(requestsQuery(collectionId));
      const request = newRequest({ collectionId, folderId, order: siblings.length });
      await actions.saveRequest(request);
      expand(folderId ? `folder:${folderId}` : `collection:${collectionId}`);
      if (folderId) expand(`collection:${collectionId}`);
      open(request);
    }

    return {
      openRequest: open,
      toggleCollection(collection) {
        toggle(`collection:${collection.id}`);
        explorer().setActiveCollection(collection.id);
      },
      toggleFolder(folder) {
        toggle(`folder:${folder.id}`);
        explorer().setActiveFolder(folder.id);
      },
      async renameRequest(request, text) {
        const name = text.trim() || request.name;
        if (name === request.name) return;
        await actions.saveRequest({ ...request, name });
        explorer().syncTabName(request.id, name);
      },
      async duplicateRequest(request) {
        await actions.saveRequest(duplicateRequest(request));
      },
      async deleteRequest(request) {
        const sure = await askDelete(
          t('apiExplorer.deleteRequest', 'Delete Request'),
          t('apiExplorer.deleteRequestConfirm', 'Delete "{{name}}"? This cannot be undone.', {
            name: request.name,
          }),
        );
        if (sure) await actions.deleteRequest(request.id, request.collectionId, request.folderId);
      },
      async renameFolder(folder, name) {
        if (name !== folder.name) await actions.saveFolder({ ...folder, name });
      },
      newRequestIn: (folder) => createRequest(folder.collectionId, folder.id),
      async deleteFolder(folder) {
        const sure = await askDelete(
          t('apiExplorer.deleteFolder', 'Delete Folder'),
          t(
            'apiExplorer.deleteFolderConfirm',
            'Delete "{{name}}" and all of its requests? This cannot be undone.',
            {
              name: folder.name,
            },
          ),
        );
        if (sure) await actions.deleteFolder(folder.id, folder.collectionId);
      },
      async renameCollection(collection, name) {
        if (name !== collection.name) await actions.saveCollection({ ...collection, name });
      },
      async newFolderIn(collection) {
        const siblings = await client.fetchQuery(foldersQuery(collection.id));
        await actions.saveFolder(
          newFolder(t('apiExplorer.newFolder', 'New Folder'), collection.id, siblings.length),
        );
        expand(`collection:${collection.id}`);
      },
      newRequestInCollection: (collection) => createRequest(collection.id, null),
      async deleteCollection(collection) {
        const sure = await askDelete(
          t('apiExplorer.deleteCollection', 'Delete Collection'),
          t(
            'apiExplorer.deleteCollectionConfirm',
            'Delete "{{name}}" and everything inside it? This cannot be undone.',
            {
              name: collection.name,
            },
          ),
        );
        if (sure) await actions.deleteCollection(collection.id);
      },
    };
  }, [actions, client, navigate, t, toggle, expand]);
}
