// What the endpoint menu and the detail panel both do with a stored endpoint.
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { confirm } from '../kit/confirm';
import { useGlobalVariables } from '../workspace/globalVariables';
import { requestSeedStore } from '../workspace/requestSeed';
import { mockUrlVariable, seededUrl } from './conversions';
import { useDeleteEndpoint } from './mockMutations';
import { endpointTitle, type MockEndpoint } from './model';

export interface MockContext {
  guid: string;
  url: string;
  name?: string | null;
}

export function useDeleteWithConfirmation(
  serverGuid: string | null,
  onDeleted: (endpoint: MockEndpoint) => void,
) {
  const { t } = useTranslation();
  const deletion = useDeleteEndpoint(serverGuid);
  const run = async (endpoint: MockEndpoint) => {
    if (!endpoint.guid) return;
    const agreed = await confirm({
      title: t('mockServer.deleteEndpoint', 'Delete Endpoint'),
      message: t('mockServer.deleteEndpointConfirm', 'Delete "{{name}}"? This cannot be undone.', {
        name: endpointTitle(endpoint),
      }),
      confirmLabel: t('common.delete', 'Delete'),
      destructive: true,
    });
    if (!agreed) return;
    try {
      await deletion.mutateAsync(endpoint.guid);
      onDeleted(endpoint);
    } catch {
      // the mutation has told the user
    }
  };
  return { run, running: deletion.isPending };
}

/**
 * Hands the stored endpoint to the API Explorer as a request over a global variable holding the
 * server's base URL ("{{My_API_url}}/users/1").
 */
export function useCreateRequest() {
  const navigate = useNavigate();
  return (server: MockContext, endpoint: MockEndpoint) => {
    const variable = mockUrlVariable(server.name ?? undefined);
    if (server.url !== '') useGlobalVariables.getState().upsert(variable, server.url);
    requestSeedStore.getState().setSeed({
      name: endpointTitle(endpoint),
      method: endpoint.method,
      url: seededUrl(variable, endpoint.endpoint),
    });
    void navigate('/api-explorer');
  };
}
