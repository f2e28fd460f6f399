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
