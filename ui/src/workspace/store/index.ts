export { DATABASE_NAME, DATABASE_VERSION, warmUpLocalStore } from './database';
export type { StoredChangeOp } from './database';
export {
  getCollections,
  getCollection,
  saveCollection,
  deleteCollection,
  getFoldersByCollection,
  saveFolder,
  deleteFolder,
  getRequestsByCollection,
  getRequestsByFolder,
  getRequest,
  saveRequest,
  deleteRequest,
  getAllRequests,
  getAllFolders,
} from './tree';
export { getEnvironments, saveEnvironment, deleteEnvironment, setActiveEnvironment } from './environments';
export { getResponseLogs, saveResponseLog, HISTORY_LIMIT } from './history';
export { getTabsState, saveTabsState } from './tabs';
export type { StoredTabs } from './tabs';
export { readStoredChangeOps, replaceStoredChangeOps } from './changeQueueStore';
export { clearLocalData, seedFromWorkspace, buildWorkspaceSnapshot } from './workspaceDocument';
