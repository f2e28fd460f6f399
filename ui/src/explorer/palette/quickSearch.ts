import type { ApiRequest, Collection, Environment, Folder } from '../../workspace/records';

export type QuickSearchKind = 'collection' | 'folder' | 'request' | 'environment' | 'env_var';

export interface QuickSearchResult {
  kind: QuickSearchKind;
  /** Unique among the results: a variable's is its environment's id, "::" and its key. */
  id: string;
  label: string;
  sublabel?: string;
  method?: string;
  /** Environments only: shown as "N variables" in the reader's language. */
  variableCount?: number;
  /** Requests and folders: where the tree reveals them (null for a request in no collection). */
  collectionId?: string | null;
  folderId?: string | null;
}

export interface QuickSearchLists {
  collections: readonly Collection[];
  folders: readonly Folder[];
  requests: readonly ApiRequest[];
  environments: readonly Environment[];
}

export const MAX_RESULTS = 50;

const has = (text: string, query: string) => text.toLowerCase().includes(query);

/** Where a request stands, as its sublabel says it: "Collection › Folder" or "Collection". */
function placeOf(
  request: ApiRequest,
  collectionNames: Map<string, string>,
  folderNames: Map<string, string>,
) {
  const collection = (request.collectionId && collectionNames.get(request.collectionId)) || '';
  const folder = request.folderId ? folderNames.get(request.folderId) : undefined;
  return folder === undefined ? collection : `${collection} › ${folder}`;
}

/**
 * The palette's hits for a query, in a fixed order — collections, folders, requests, then each
 * environment followed by its matching variables — cut to the first 50. Matching ignores case;
 * an empty query finds nothing. Stops collecting once 50 are found, so a broad query over a large
 * workspace costs no more than a narrow one.
 */
export function quickSearch(input: string, lists: QuickSearchLists): QuickSearchResult[] {
  const query = input.trim().toLowerCase();
  if (query === '') return [];
  const results: QuickSearchResult[] = [];
  const full = () => results.length >= MAX_RESULTS;
  const collectionNames = new Map(lists.collections.map((c) => [c.id, c.name]));
  const folderNames = new Map(lists.folders.map((f) => [f.id, f.name]));

  for (const collection of lists.collections) {
    if (full()) return results;
    if (has(collection.name, query))
      results.push({
        kind: 'collection',
        id: collection.id,
        label: collection.name,
        collectionId: collection.id,
      });
  }
  for (const folder of lists.folders) {
    if (full()) return results;
    if (has(folder.name, query))
      results.push({
        kind: 'folder',
        id: folder.id,
        label: folder.name,
        sublabel: collectionNames.get(folder.collectionId) ?? '',
        collectionId: folder.collectionId,
        folderId: folder.id,
      });
  }
  for (const request of lists.requests) {
    if (full()) return results;
    const nameMatches = has(request.name, query);
    const urlMatches = has(request.url, query);
    if (!nameMatches && !urlMatches && !has(request.method, query)) continue;
    results.push({
      kind: 'request',
      id: request.id,
      label: request.name,
      method: request.method,
      sublabel: urlMatches && !nameMatches ? request.url : placeOf(request, collectionNames, folderNames),
      collectionId: request.collectionId,
      folderId: request.folderId || null,
    });
  }
  for (const environment of lists.environments) {
    if (full()) return results;
    if (has(environment.name, query))
      results.push({
        kind: 'environment',
        id: environment.id,
        label: environment.name,
        variableCount: environment.variables.length,
      });
    for (const variable of environment.variables) {
      if (full()) return results;
      if (!has(variable.key, query) && !has(variable.value, query)) continue;
      results.push({
        kind: 'env_var',
        id: `${environment.id}::${variable.key}`,
        label: `{{${variable.key}}}`,
        sublabel: variable.value === '' ? environment.name : `${variable.value} — ${environment.name}`,
      });
    }
  }
  return results;
}
