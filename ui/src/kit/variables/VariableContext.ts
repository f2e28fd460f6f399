// What the variable fields need to know about the variables in effect. The kit cannot reach the
// workspace, so the feature that shows the fields provides this.
import { createContext, useContext } from 'react';

/** A variable row as the fields see it: the shape of a workspace key-value row without its file. */
export interface VariableRow {
  key: string;
  value: string;
  enabled: boolean;
}

export interface ActiveEnvironmentView {
  name: string;
  variables: readonly VariableRow[];
}

export interface VariableScope {
  /** Every variable in effect, after precedence: name → value. */
  varMap: ReadonlyMap<string, string>;
  /** The variables in effect in completion order: environment, then collection, then global names not yet listed. */
  variables: readonly VariableRow[];
  /** The active environment, when one is active and still exists. */
  environment: ActiveEnvironmentView | null;
  /**
   * Writes `name` → `value` into the active environment, replacing the row named `previousName`
   * when there is one; settles once the environment is stored, and rejects when it could not be.
   */
  saveToEnvironment(previousName: string, name: string, value: string): Promise<void>;
}

const NO_VARIABLES: VariableScope = {
  varMap: new Map(),
  variables: [],
  environment: null,
  saveToEnvironment: () => Promise.reject(new Error('no active environment')),
};

export const VariableContext = createContext<VariableScope>(NO_VARIABLES);

export const useVariableScope = (): VariableScope => useContext(VariableContext);
