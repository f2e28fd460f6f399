import { useQueries, useQuery, type UseQueryResult } from '@tanstack/react-query';
import { useMemo } from 'react';
import { collectionsQuery, folderRequestsQuery, foldersQuery, requestsQuery } from '../../workspace/queries';
import type { ApiRequest, Folder } from '../../workspace/records';
import { UNCOLLECTED_LIST, directListOf, folderRequestListOf } from './dropRules';
import type { NodeKey } from './layoutSettings';
import { flattenTree, type FlatTree } from './treeRows';

// Stable, so that the combined list keeps its identity while no list changes.
const dataOf = <T>(results: UseQueryResult<T>[]) => results.map((result) => result.data);

/**
 * The tree's rows. Every collection's folder list is read (the recording look needs the folder
 * names); request lists only while their collection or folder is expanded.
 */
export function useTreeData(collapsed: ReadonlySet<NodeKey>): FlatTree & { loading: boolean } {
  const { data: collections, isPending } = useQuery(collectionsQuery);
  const collectionList = useMemo(() => collections ?? [], [collections]);
  const folderLists = useQueries({
    queries: collectionList.map((collection) => foldersQuery(collection.id)),
    combine: dataOf<Folder[]>,
  });

  const requestLists = useMemo(() => {
    const lists: { list: string; folderId?: string; collectionId: string | null }[] = [
      { list: UNCOLLECTED_LIST, collectionId: null },
    ];
    collectionList.forEach((collection, i) => {
      if (collapsed.has(`collection:${collection.id}`)) return;
      for (const folder of folderLists[i] ?? []) {
        if (!collapsed.has(`folder:${folder.id}`))
          lists.push({
            list: folderRequestListOf(folder.id),
            folderId: folder.id,
            collectionId: collection.id,
          });
      }
      lists.push({ list: directListOf(collection.id), collectionId: collection.id });
    });
    return lists;
  }, [collectionList, folderLists, collapsed]);
  const requestData = useQueries({
    queries: requestLists.map(({ folderId, collectionId }) =>
      folderId ? folderRequestsQuery(folderId) : requestsQuery(collectionId),
    ),
    combine: dataOf<ApiRequest[]>,
  });

  return useMemo(() => {
    const folderIndex = new Map(collectionList.map((collection, i) => [collection.id, folderLists[i]]));
    const requestIndex = new Map(requestLists.map(({ list }, i) => [list, requestData[i]]));
    const tree = flattenTree({
      collections: collectionList,
      folders: (collectionId) => folderIndex.get(collectionId),
      requests: (list) => requestIndex.get(list),
      collapsed,
    });
    return { ...tree, loading: isPending };
  }, [collectionList, folderLists, requestLists, requestData, collapsed, isPending]);
}
