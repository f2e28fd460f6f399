import type { KeyValueRow } from '../workspace/records';
import { substituteWith } from '../lib/placeholders';

/** Rows that take effect: enabled and named. */
export function activeRows(rows: readonly KeyValueRow[] | undefined): KeyValueRow[] {
  return (rows ?? []).filter((row) => row.enabled && row.key !== '');
}

export interface VariableSources {
  /** Rows of the active environment, when one is active and still exists. */
  environment?: readonly KeyValueRow[];
  /** Rows of the collection that owns the request, when it has one. */
  collection?: readonly KeyValueRow[];
  globals: readonly KeyValueRow[];
}

export interface SubstitutionContext {
  varMap: ReadonlyMap<string, string>;
  /** Variables in effect, in suggestion order: environment, then collection, then global names not yet listed. */
  variables: KeyValueRow[];
  substitute(text: string): string;
}

/** Environment over collection over global; within a list the last row with a key wins. */
export function buildVarMap({ environment, collection, globals }: VariableSources): Map<string, string> {
  const map = new Map<string, string>();
  for (const rows of [globals, collection, environment]) {
    for (const row of activeRows(rows)) map.set(row.key, row.value);
  }
  return map;
}

export function listVariables({ environment, collection, globals }: VariableSources): KeyValueRow[] {
  const listed = activeRows(environment);
  const seen = new Set(listed.map((row) => row.key));
  for (const rows of [collection, globals]) {
    for (const row of activeRows(rows)) {
      if (seen.has(row.key)) continue;
      seen.add(row.key);
      listed.push(row);
    }
  }
  return listed;
}

export function createSubstitution(sources: VariableSources): SubstitutionContext {
  const varMap = buildVarMap(sources);
  return { varMap, variables: listVariables(sources), substitute: (text) => substituteWith(varMap, text) };
}

interface SourceLookup {
  request: { collectionId: string | null } | null;
  activeEnvironmentId: string | null;
  environments: readonly { id: string; variables: KeyValueRow[] }[];
  collections: readonly { id: string; variables: KeyValueRow[] }[];
  globals: readonly KeyValueRow[];
}

/** Picks the three sources for a request from the workspace lists. */
export function sourcesFor({
  request,
  activeEnvironmentId,
  environments,
  collections,
  globals,
}: SourceLookup): VariableSources {
  const environment =
    activeEnvironmentId === null ? undefined : environments.find((e) => e.id === activeEnvironmentId);
  const collectionId = request?.collectionId ?? null;
  const collection = collectionId === null ? undefined : collections.find((c) => c.id === collectionId);
  return { environment: environment?.variables, collection: collection?.variables, globals };
}
