import type { ApiRequest, Collection, Folder } from '../../workspace/records';

export interface AllRequestsRow {
  request: ApiRequest;
  /** Collection › folder (those that exist), else the URL. */
  secondLine: string;
}

export const PLACE_SEPARATOR = ' › ';

/** Every request by name in the language's collation, each with where it lives. */
export function allRequestsRows(
  requests: readonly ApiRequest[],
  collections: readonly Collection[],
  folders: readonly Folder[],
  language: string,
): AllRequestsRow[] {
  const collectionNames = new Map(collections.map((collection) => [collection.id, collection.name]));
  const folderNames = new Map(folders.map((folder) => [folder.id, folder.name]));
  const collator = new Intl.Collator(language);
  return [...requests]
    .sort((a, b) => collator.compare(a.name, b.name))
    .map((request) => {
      const place = [
        request.collectionId ? collectionNames.get(request.collectionId) : undefined,
        request.folderId ? folderNames.get(request.folderId) : undefined,
      ].filter((name): name is string => name !== undefined);
      return { request, secondLine: place.length > 0 ? place.join(PLACE_SEPARATOR) : request.url };
    });
}
