/** The query-cache keys of the workspace's cached reads. */
export const UNCOLLECTED = '__uncollected__';

export const workspaceKeys = {
  collections: ['collections'] as const,
  folders: (collectionId: string | null | undefined) => ['folders', collectionId] as const,
  requests: (collectionId: string | null) => ['requests', collectionId ?? UNCOLLECTED] as const,
  folderRequests: (folderId: string | null | undefined) => ['folderRequests', folderId] as const,
  environments: ['environments'] as const,
  responseLogs: (requestId: string | null | undefined) => ['responseLogs', requestId] as const,
  allRequestsSearch: ['all_requests_search'] as const,
  allFoldersSearch: ['all_folders_search'] as const,
};
