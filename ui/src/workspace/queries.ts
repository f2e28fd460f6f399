import { queryOptions, useQuery } from '@tanstack/react-query';
import { workspaceKeys, UNCOLLECTED } from './queryKeys';
import { getNewestResponseLog, getResponseLogs } from './store/history';
import { getEnvironments } from './store/environments';
import {
  getAllFolders,
  getAllRequests,
  getCollections,
  getFoldersByCollection,
  getRequestsByCollection,
  getRequestsByFolder,
} from './store/tree';

// Local entries change only when a write action refreshes them, never by age.
const LOCAL = { staleTime: Infinity, retry: 1 } as const;

// The tree's reads, as options, so that a screen can read many lists at once (useQueries).
export const collectionsQuery = queryOptions({
  ...LOCAL,
  queryKey: workspaceKeys.collections,
  queryFn: getCollections,
});

export const foldersQuery = (collectionId: string | null | undefined) =>
  queryOptions({
    ...LOCAL,
    queryKey: workspaceKeys.folders(collectionId),
    queryFn: () => getFoldersByCollection(collectionId!),
    enabled: Boolean(collectionId),
  });

/** Requests directly in a collection; null is the list of requests in no collection. */
export const requestsQuery = (collectionId: string | null) => {
  const key = workspaceKeys.requests(collectionId);
  return queryOptions({
    ...LOCAL,
    queryKey: key,
    queryFn: () => getRequestsByCollection(key[1] === UNCOLLECTED ? null : key[1]),
  });
};

export const folderRequestsQuery = (folderId: string | null | undefined) =>
  queryOptions({
    ...LOCAL,
    queryKey: workspaceKeys.folderRequests(folderId),
    queryFn: () => getRequestsByFolder(folderId!),
    enabled: Boolean(folderId),
  });

export const useCollections = () => useQuery(collectionsQuery);
export const useFolders = (collectionId: string | null | undefined) => useQuery(foldersQuery(collectionId));
export const useRequests = (collectionId: string | null) => useQuery(requestsQuery(collectionId));
export const useFolderRequests = (folderId: string | null | undefined) =>
  useQuery(folderRequestsQuery(folderId));

export function useEnvironments() {
  return useQuery({ ...LOCAL, queryKey: workspaceKeys.environments, queryFn: getEnvironments });
}

/** The history is read again every time it is shown. */
export function useResponseLogs(requestId: string | null | undefined) {
  return useQuery({
    queryKey: workspaceKeys.responseLogs(requestId),
    queryFn: () => getResponseLogs(requestId!),
    enabled: Boolean(requestId),
    staleTime: 0,
    refetchOnMount: 'always',
    retry: 1,
  });
}

/**
 * The request's newest history entry, read only while `wanted`: a response on show needs none,
 * and reading one costs its whole body.
 */
export function useNewestResponseLog(requestId: string | null | undefined, wanted: boolean) {
  return useQuery({
    queryKey: [...workspaceKeys.responseLogs(requestId), 'newest'],
    queryFn: () => getNewestResponseLog(requestId!),
    enabled: Boolean(requestId) && wanted,
    staleTime: 0,
    retry: 1,
  });
}

export function useAllRequests() {
  return useQuery({ ...LOCAL, queryKey: workspaceKeys.allRequestsSearch, queryFn: getAllRequests });
}

export function useAllFolders() {
  return useQuery({ ...LOCAL, queryKey: workspaceKeys.allFoldersSearch, queryFn: getAllFolders });
}
