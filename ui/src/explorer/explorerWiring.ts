// The pipeline and the substitution bound to the explorer's state, the query cache and the local store.
import { useQueryClient, type QueryClient } from '@tanstack/react-query';
import { useCallback, useEffect, useMemo } from 'react';
import { useWorkspaceStore } from '../workspace/serverDocument';
import { useWorkspaceActions } from '../workspace/actions';
import { explorerState, useExplorerState } from './state/explorerState';
import { useCollections, useEnvironments } from '../workspace/queries';
import { workspaceKeys } from '../workspace/queryKeys';
import type { Collection, Environment } from '../workspace/records';
import { saveResponseLog } from '../workspace/store/history';
import { afterPaint } from './response/afterPaint';
import { chooseEnvironment, restoreActiveEnvironment } from './activeEnvironment';
import { execute, type PipelineDeps } from '../execution/execute';
import { useGlobalVariables } from '../workspace/globalVariables';
import { readSendSettings } from '../lib/settings';
import { runPostRequestScript } from '../execution/script/runScript';
import { chooseTransport } from '../execution/transport';
import { createSubstitution, sourcesFor, type SubstitutionContext } from '../execution/variables';

export function explorerPipelineDeps(client: QueryClient): PipelineDeps {
  return {
    readState: () => explorerState.getState(),
    setIsExecuting: (flag) => explorerState.getState().setIsExecuting(flag),
    attachResponse: (requestId, record) =>
      explorerState.setState((state) => ({
        openTabs: state.openTabs.map((tab) =>
          tab.requestId === requestId ? { ...tab, response: record } : tab,
        ),
        activeResponse: state.draftRequest?.id === requestId ? record : state.activeResponse,
      })),
    substitution: (request) =>
      createSubstitution(
        sourcesFor({
          request,
          activeEnvironmentId: explorerState.getState().activeEnvironmentId,
          environments: client.getQueryData<Environment[]>(workspaceKeys.environments) ?? [],
          collections: client.getQueryData<Collection[]>(workspaceKeys.collections) ?? [],
          globals: useGlobalVariables.getState().variables,
        }),
      ).substitute,
    sendSettings: readSendSettings,
    transport: chooseTransport,
    runScript: runPostRequestScript,
    // Written once the response is painted: storing a body of megabytes takes a while.
    saveResponseLog: (requestId, record) => afterPaint().then(() => saveResponseLog(requestId, record)),
    historyWritten: (requestId) =>
      void client.invalidateQueries({ queryKey: workspaceKeys.responseLogs(requestId) }),
    environmentsWritten: () => void client.invalidateQueries({ queryKey: workspaceKeys.environments }),
  };
}

/** Send for the Send button and the Ctrl/Cmd+Enter shortcut. */
export function useExecute(): () => Promise<void> {
  const client = useQueryClient();
  return useCallback(() => execute(explorerPipelineDeps(client)), [client]);
}

/**
 * The variables in effect for the draft on show, or for the named collection when one is given,
 * recomputed when any source changes.
 */
export function useSubstitution(forCollectionId?: string | null): SubstitutionContext {
  const draftCollectionId = useExplorerState((state) => state.draftRequest?.collectionId ?? null);
  const activeEnvironmentId = useExplorerState((state) => state.activeEnvironmentId);
  const { data: environments = [] } = useEnvironments();
  const { data: collections = [] } = useCollections();
  const globals = useGlobalVariables((state) => state.variables);
  const collectionId = forCollectionId === undefined ? draftCollectionId : forCollectionId;
  return useMemo(
    () =>
      createSubstitution(
        sourcesFor({ request: { collectionId }, activeEnvironmentId, environments, collections, globals }),
      ),
    [collectionId, activeEnvironmentId, environments, collections, globals],
  );
}

/** While the explorer is shown: brings back the active environment once the list is loaded. */
export function useActiveEnvironmentRestore(): void {
  const { data: environments } = useEnvironments();
  const activeEnvironmentId = useExplorerState((state) => state.activeEnvironmentId);
  const serverActiveId = useWorkspaceStore((state) => state.workspace?.active_environment_id);
  useEffect(() => {
    if (!environments) return;
    restoreActiveEnvironment({
      environments,
      activeEnvironmentId,
      serverActiveId,
      activate: (id) => explorerState.getState().setActiveEnvironment(id),
    });
  }, [environments, activeEnvironmentId, serverActiveId]);
}

/** The environment menu's choice; null is "No Environment". */
export function useChooseEnvironment(): (id: string | null) => Promise<void> {
  const { setActiveEnvironment } = useWorkspaceActions();
  return useCallback(
    (id) =>
      chooseEnvironment(id, {
        setActiveEnvironmentId: (chosen) => explorerState.getState().setActiveEnvironment(chosen),
        recordChoice: setActiveEnvironment,
      }),
    [setActiveEnvironment],
  );
}
