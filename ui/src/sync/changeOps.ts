import type { ChangeKind, ChangePayloads } from '../workspace/changes';

/** A change as the queue keeps it and "/commit_user_set" sends it. */
export type ChangeOpOf<K extends ChangeKind> = { id: string; createdAt: string; type: K } & ChangePayloads[K];

export type ChangeOp = { [K in ChangeKind]: ChangeOpOf<K> }[ChangeKind];
