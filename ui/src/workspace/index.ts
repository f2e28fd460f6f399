// The workspace data layer's public face: records, factories, conversions and ordering.
export type * from './records';
export type * from './wireRecords';
export { newId, now } from './identity';
export { copyRecord } from './copy';
export { formFields } from './body';
export { newCollection, newFolder, newRequest, newEnvironment, duplicateRequest, newRow } from './factories';
export type { NewRequestOptions } from './factories';
export { compareSiblings, sortSiblings, sortEnvironments } from './ordering';
export {
  toWireRow,
  toWireBody,
  toWireRequest,
  toWireCollection,
  toWireFolder,
  toWireEnvironment,
  fromWireRow,
  fromWireBody,
  fromWireRequest,
  fromWireCollection,
  fromWireFolder,
  fromWireEnvironment,
} from './wire';
export { emptyUserProfile, withUserSetDefaults, defaultUserSet } from './userSet';
// The local store: raw operations and whole-workspace operations.
export * from './store';
// Cached reads, write actions and the workspace change listeners.
export { workspaceKeys, UNCOLLECTED } from './queryKeys';
export {
  useCollections,
  useFolders,
  useRequests,
  useFolderRequests,
  useEnvironments,
  useResponseLogs,
  useAllRequests,
  useAllFolders,
} from './queries';
export { workspaceActions, useWorkspaceActions } from './actions';
export type { WorkspaceActions } from './actions';
export { addWorkspaceChangeListener, reportWorkspaceChange } from './changeListeners';
export type { WorkspaceChange, WorkspaceChangeListener } from './changeListeners';
// The explorer's in-memory state, tab persistence and the automatic save of the draft.
export { explorerState, createExplorerState, useExplorerState } from './explorer/explorerState';
export type { ExplorerState, OpenTab, RevealTarget } from './explorer/explorerState';
export { startTabPersistence, restoreStoredTabs } from './explorer/tabPersistence';
export { startDraftAutosave, AUTOSAVE_DELAY_MS } from './explorer/draftAutosave';
export type { DraftAutosave } from './explorer/draftAutosave';
export { useTabPersistence, useDraftAutosave } from './explorer/hooks';
