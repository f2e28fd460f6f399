// The change queue: operations, compaction, persistence, and the save-mode setting it obeys.
export type { ChangeOp, ChangeOpOf, ChangeKind, ChangePayloads, Change, RequestPlace } from './changeOps';
export { compact } from './compaction';
export {
  changeQueue,
  createChangeQueue,
  useChangeQueue,
  recordChange,
  registerChangeQueue,
} from './changeQueue';
export type { ChangeQueue } from './changeQueue';
export { getSaveMode, setSaveMode, SAVE_MODE_KEY } from './saveMode';
export type { SaveMode } from './saveMode';
