import { Alert, Box, Button, useMediaQuery } from '@mui/material';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { FullPageProgress } from '../kit/FullPageProgress';
import { isNarrow } from '../kit/narrowLayout';
import { DetailPlaceholder, type Placeholder } from './DetailPanel';
import { duplicateFields } from './endpointForm';
import { EndpointEditor } from './EndpointEditor';
import { listRows } from './listRows';
import { MockEndpointDialog } from './MockEndpointDialog';
import {
  useCreateServer,
  useExportCollection,
  useReload,
  useRenameServer,
  useSaveEndpoint,
} from './mockMutations';
import { useMockServers, useMockServerView } from './mockQueries';
import { endpointKey, type MockServer } from './model';
import { NameDialog } from './NameDialog';
import { ServerListPanel } from './ServerListPanel';
import { useCreateRequest, useDeleteWithConfirmation, type MockContext } from './useEndpointActions';
import { PromptToMockWizard } from './wizard/PromptToMockWizard';
import { show } from '../kit/notification';
import { useNavigate } from 'react-router';

type OpenDialog =
  | { kind: 'new' }
  | { kind: 'rename'; server: MockServer }
  | { kind: 'export'; server: MockServer }
  | { kind: 'endpoint' }
  | { kind: 'wizard' };

/** Mockwell at "/mock": the mock server, its endpoints and the one being edited. */
export function MockwellPage() {
  const { t } = useTranslation();
  const servers = useMockServers();
  if (servers.isPending) return <FullPageProgress />;
  if (servers.isError)
    return (
      <Box sx={{ p: 3 }}>
        <Alert
          severity="error"
          action={
            <Button color="inherit" size="small" onClick={() => void servers.refetch()}>
              {t('mockServer.retry', 'Retry')}
            </Button>
          }
        >
          {t('mockServer.loadError', 'Could not load your mock servers.')}
        </Alert>
      </Box>
    );
  return <MockwellLoaded servers={servers.data} />;
}

function MockwellLoaded({ servers }: { servers: MockServer[] }) {
  const { t } = useTranslation();
  const narrow = useMediaQuery(isNarrow);
  const navigate = useNavigate();
  const [chosenServer, setChosenServer] = useState<string | null>(null);
  const [selectedEndpoint, setSelectedEndpoint] = useState<string | null>(null);
  const [dialog, setDialog] = useState<OpenDialog | null>(null);
  const close = () => setDialog(null);

  // The chosen server while it is listed, else the first one.
  const selected = servers.some((server) => server.guid === chosenServer)
    ? chosenServer
    : (servers[0]?.guid ?? null);
  const view = useMockServerView(selected);
  const listed = servers.find((server) => server.guid === selected);
  const context: MockContext | null = listed
    ? { guid: listed.guid, url: view.data?.url ?? listed.url, name: view.data?.name ?? listed.name }
    : null;
  const items = useMemo(() => view.data?.items ?? [], [view.data]);
  const rows = useMemo(
    () =>
      listRows(servers, selected, {
        loading: view.isPending && selected !== null,
        failed: view.isError,
        items,
      }),
    [servers, selected, view.isPending, view.isError, items],
  );
  const endpoint =
    selectedEndpoint === null ? undefined : items.find((item) => endpointKey(item) === selectedEndpoint);

  const createServer = useCreateServer();
  const reload = useReload(selected);
  const rename = useRenameServer();
  const exportCollection = useExportCollection();
  const saveEndpoint = useSaveEndpoint(selected);
  const deletion = useDeleteWithConfirmation(selected, (deleted) => {
    setSelectedEndpoint((key) => (key === endpointKey(deleted) ? null : key));
  });
  const createRequest = useCreateRequest();

  const selectServer = (guid: string) => {
    setChosenServer(guid);
    setSelectedEndpoint(null);
  };
  const placeholder: Placeholder = view.isError ? 'failed' : items.length === 0 ? 'empty' : 'select';

  return (
    <Box
      data-testid="mockwell"
      sx={{ display: 'flex', flexDirection: narrow ? 'column' : 'row', height: '100%', minHeight: 0 }}
    >
      <Box
        component="nav"
        sx={{
          flexShrink: 0,
          ...(narrow
            ? { height: '40%', borderBottom: 1, borderColor: 'divider' }
            : { width: 280, borderInlineEnd: 1, borderColor: 'divider' }),
        }}
      >
        <ServerListPanel
          rows={rows}
          selectedEndpoint={selectedEndpoint}
          canCreateServer={servers.length === 0}
          creatingServer={createServer.isPending}
          reloading={reload.isPending}
          onReload={() => reload.mutate()}
          onNewServer={() => setDialog({ kind: 'new' })}
          onSelectServer={selectServer}
          onSelectEndpoint={setSelectedEndpoint}
          onRetryEndpoints={() => void view.refetch()}
          onAddEndpoint={() => setDialog({ kind: 'endpoint' })}
          onGenerate={() => setDialog({ kind: 'wizard' })}
          onRename={(server) => setDialog({ kind: 'rename', server })}
          onExport={(server) => setDialog({ kind: 'export', server })}
          onDuplicate={(item) => saveEndpoint.mutate(duplicateFields(item))}
          onDelete={(item) => void deletion.run(item)}
        />
      </Box>
      <Box component="section" sx={{ flex: 1, minWidth: 0, minHeight: 0 }}>
        {endpoint && context ? (
          <EndpointEditor
            key={`${context.guid}:${endpointKey(endpoint)}`}
            server={context}
            endpoint={endpoint}
            deleting={deletion.running}
            onDelete={(item) => void deletion.run(item)}
            onCreateRequest={(item) => createRequest(context, item)}
          />
        ) : (
          <DetailPlaceholder
            kind={placeholder}
            canAdd={selected !== null}
            onAdd={() => setDialog({ kind: 'endpoint' })}
            onRetry={() => void view.refetch()}
          />
        )}
      </Box>

      <NameDialog
        open={dialog?.kind === 'new'}
        title={t('mockServer.newServer', 'New Server')}
        fieldLabel={t('mockServer.serverName', 'Server name')}
        submitLabel={t('mockServer.create', 'Create')}
        initialName=""
        running={createServer.isPending}
        onClose={close}
        onSubmit={(name) =>
          createServer.mutate(name, {
            onSuccess(created) {
              close();
              selectServer(created.guid);
            },
          })
        }
      />
      <NameDialog
        open={dialog?.kind === 'rename'}
        title={t('mockServer.renameServer', 'Rename Server')}
        fieldLabel={t('mockServer.serverName', 'Server name')}
        submitLabel={t('common.save', 'Save')}
        initialName={dialog?.kind === 'rename' ? (dialog.server.name ?? '') : ''}
        running={rename.isPending}
        onClose={close}
        onSubmit={(name) =>
          dialog?.kind === 'rename' && rename.mutate({ guid: dialog.server.guid, name }, { onSuccess: close })
        }
      />
      <NameDialog
        open={dialog?.kind === 'export'}
        title={t('mockServer.exportAsCollection', 'Export as Collection')}
        fieldLabel={t('mockServer.collectionName', 'Collection name')}
        submitLabel={t('mockServer.export', 'Export')}
        initialName={dialog?.kind === 'export' ? dialog.server.name || 'Exported mock' : ''}
        running={exportCollection.isPending}
        onClose={close}
        onSubmit={(name) =>
          dialog?.kind === 'export' &&
          exportCollection.mutate(
            { guid: dialog.server.guid, name },
            {
              onSuccess() {
                close();
                show(t('mockServer.exportedToCollection', 'Mock exported as a collection.'), 'success', {
                  label: t('mockServer.openInCorvane', 'Open in Corvane'),
                  onClick: () => void navigate('/api-explorer'),
                });
              },
            },
          )
        }
      />
      <MockEndpointDialog
        open={dialog?.kind === 'endpoint'}
        saving={saveEndpoint.isPending}
        onClose={close}
        onSave={(fields) =>
          saveEndpoint.mutateAsync(fields).then(
            () => true,
            () => false,
          )
        }
      />
      <PromptToMockWizard open={dialog?.kind === 'wizard'} serverGuid={selected} onClose={close} />
    </Box>
  );
}
