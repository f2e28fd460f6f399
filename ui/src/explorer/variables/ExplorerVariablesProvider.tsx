// The explorer's side of the variable fields: the variables in effect, the active environment
// (brought back once the environments are loaded) and the write that defines a variable there,
// handed to the kit's fields through its context.
import { useMemo, type ReactNode } from 'react';
import { VariableContext, type VariableScope } from '../../kit/variables/VariableContext';
import { useWorkspaceActions } from '../../workspace/actions';
import { useEnvironments } from '../../workspace/queries';
import { useActiveEnvironmentRestore, useSubstitution } from '../explorerWiring';
import { useExplorerState } from '../state/explorerState';
import { withVariable } from './environmentVariable';

export interface ExplorerVariablesProviderProps {
  /** The collection whose variables take part; by default the one of the draft on show. */
  collectionId?: string | null;
  children: ReactNode;
}

export function ExplorerVariablesProvider({ collectionId, children }: ExplorerVariablesProviderProps) {
  useActiveEnvironmentRestore();
  const { varMap, variables } = useSubstitution(collectionId);
  const activeEnvironmentId = useExplorerState((state) => state.activeEnvironmentId);
  const { data: environments } = useEnvironments();
  const { saveEnvironment } = useWorkspaceActions();
  const environment = environments?.find((candidate) => candidate.id === activeEnvironmentId) ?? null;

  const scope = useMemo<VariableScope>(
    () => ({
      varMap,
      variables,
      environment,
      async saveToEnvironment(previousName, name, value) {
        if (!environment) throw new Error('no active environment');
        await saveEnvironment({
          ...environment,
          variables: withVariable(environment.variables, previousName, name, value),
        });
      },
    }),
    [varMap, variables, environment, saveEnvironment],
  );
  return <VariableContext.Provider value={scope}>{children}</VariableContext.Provider>;
}
