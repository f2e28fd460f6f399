import { useQuery } from '@tanstack/react-query';
import { workspaceKeys, UNCOLLECTED } from './queryKeys';
import { getResponseLogs } from './store/history';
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

export function useCollections() {
  return useQuery({ ...LOCAL, queryKey: workspaceKeys.collections, queryFn: getCollections });
}

export function useFolders(collectionId: string | null | undefined) {
  return useQuery({
    ...LOCAL,
    queryKey: workspaceKeys.folders(collectionId),
    queryFn: () => getFoldersByCollection(collectionId!),
    enabled: Boolean(collectionId),
  });
}

/** Requests directly in a collection; null is the list of requests in no collection. */
export function useRequests(collectionId: string | null) {
  const key = workspaceKeys.requests(collectionId);
  return useQuery({
    ...LOCAL,
    queryKey: key,
    queryFn: () => getRequestsByCollection(key[1] === UNCOLLECTED ? null : key[1]),
  });
}

export function useFolderRequests(folderId: string | null | undefined) {
  return useQuery({
    ...LOCAL,
    queryKey: workspaceKeys.folderRequests(folderId),
    queryFn: () => getRequestsByFolder(folderId!),
    enabled: Boolean(folderId),
  });
}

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

export function useAllRequests() {
  return useQuery({ ...LOCAL, queryKey: workspaceKeys.allRequestsSearch, queryFn: getAllRequests });
}

export function useAllFolders() {
  return useQuery({ ...LOCAL, queryKey: workspaceKeys.allFoldersSearch, queryFn: getAllFolders });
}
