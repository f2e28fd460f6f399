// The changes Mockwell makes, each with the notification it raises.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useTranslation } from 'react-i18next';
import { show } from '../kit/notification';
import { refreshWorkspaceInBackground } from '../sync/refreshWorkspace';
import { saveWorkspace } from '../sync/saveWorkspace';
import { requestWorkspaceRefresh } from '../sync/syncState';
import { failureMessage } from './failureMessage';
import {
  createMock,
  exportMockAsCollection,
  importMockItems,
  NoServerSelected,
  removeMockItem,
  renameMock,
  saveMockItem,
  updateMockItem,
  type ImportItem,
} from './mockApi';
import { mockKeys } from './mockQueries';
import type { EndpointFields } from './model';

/** The workspace could not be saved before an export, so the export is not made. */
class WorkspaceNotSaved extends Error {}

export function useCreateServer() {
  const { t } = useTranslation();
  const client = useQueryClient();
  return useMutation({
    mutationFn: createMock,
    async onSuccess() {
      await client.refetchQueries({ queryKey: mockKeys.servers });
      show(t('mockServer.serverCreated', 'Mock server ready.'), 'success');
    },
    onError: (error) =>
      show(
        failureMessage(error, t, 'mockServer.serverCreateFailed', 'Could not create a mock server.'),
        'error',
      ),
  });
}

/** The list again, then the selected server's view. */
export function useReload(selected: string | null) {
  const client = useQueryClient();
  return useMutation({
    async mutationFn() {
      await client.refetchQueries({ queryKey: mockKeys.servers });
      if (selected !== null) await client.refetchQueries({ queryKey: mockKeys.server(selected) });
    },
  });
}

export function useRenameServer() {
  const { t } = useTranslation();
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ guid, name }: { guid: string; name: string }) => renameMock(guid, name),
    async onSuccess(_answer, { guid }) {
      await Promise.all([
        client.invalidateQueries({ queryKey: mockKeys.servers }),
        client.invalidateQueries({ queryKey: mockKeys.server(guid) }),
      ]);
      show(t('mockServer.serverRenamed', 'Server renamed.'), 'success');
    },
    onError: (error) =>
      show(failureMessage(error, t, 'mockServer.renameFailed', 'Could not rename the server.'), 'error'),
  });
}

/**
 * The server adds the collection to the stored workspace, so this page's unsaved edits are saved
 * first (a later snapshot from this page would otherwise drop the collection, or the reload
 * would drop the edits), and the workspace is reloaded right after; the pending refresh covers
 * a reload that could not run now.
 */
export function useExportCollection() {
  const { t } = useTranslation();
  return useMutation({
    async mutationFn({ guid, name }: { guid: string; name: string }) {
      if (!(await saveWorkspace())) throw new WorkspaceNotSaved('The workspace could not be saved first');
      await exportMockAsCollection(guid, name);
    },
    onSuccess() {
      requestWorkspaceRefresh();
      refreshWorkspaceInBackground();
    },
    onError: (error) =>
      show(failureMessage(error, t, 'mockServer.exportFailed', 'Could not export the mock.'), 'error'),
  });
}

/** The endpoint changes of the selected server; with none selected they fail before any call. */
function useEndpointMutation<Input>(
  serverGuid: string | null,
  call: (guid: string, input: Input) => Promise<void>,
  success: { key: string; text: string },
  failure: { key: string; text: string },
) {
  const { t } = useTranslation();
  const client = useQueryClient();
  return useMutation({
    mutationFn(input: Input) {
      if (serverGuid === null) return Promise.reject(new NoServerSelected());
      return call(serverGuid, input);
    },
    async onSuccess() {
      await Promise.all([
        client.invalidateQueries({ queryKey: mockKeys.servers }),
        serverGuid !== null && client.invalidateQueries({ queryKey: mockKeys.server(serverGuid) }),
      ]);
      show(t(success.key, success.text), 'success');
    },
    onError: (error) => show(failureMessage(error, t, failure.key, failure.text), 'error'),
  });
}

const SAVED = { key: 'mockServer.saved', text: 'Endpoint saved.' };
const SAVE_FAILED = { key: 'mockServer.saveFailed', text: 'Could not save the mock.' };

export const useSaveEndpoint = (serverGuid: string | null) =>
  useEndpointMutation<EndpointFields>(serverGuid, saveMockItem, SAVED, SAVE_FAILED);

export interface EndpointUpdate {
  itemGuid: string;
  enabled: boolean;
  fields: EndpointFields;
}

export const useUpdateEndpoint = (serverGuid: string | null) =>
  useEndpointMutation<EndpointUpdate>(
    serverGuid,
    (guid, { itemGuid, enabled, fields }) => updateMockItem(guid, itemGuid, enabled, fields),
    SAVED,
    SAVE_FAILED,
  );

export const useDeleteEndpoint = (serverGuid: string | null) =>
  useEndpointMutation<string>(
    serverGuid,
    removeMockItem,
    { key: 'mockServer.deleted', text: 'Endpoint deleted.' },
    { key: 'mockServer.deleteFailed', text: 'Could not delete the endpoint.' },
  );

export const useImportEndpoints = (serverGuid: string | null) =>
  useEndpointMutation<{ items: ImportItem[]; mockName?: string }>(
    serverGuid,
    (guid, { items, mockName }) => importMockItems(guid, items, mockName),
    { key: 'mockServer.aiImported', text: 'Endpoints imported.' },
    SAVE_FAILED,
  );
