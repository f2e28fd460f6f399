import type { ChangeKind, RequestPlace } from '../workspace/changes';
import type { ChangeOp, ChangeOpOf } from './changeOps';

type Op<K extends ChangeKind> = ChangeOpOf<K>;

/** The record an operation is about, for the kinds that are about one record. */
function subjectOf(op: ChangeOp): string | undefined {
  switch (op.type) {
    case 'create_request':
    case 'update_request':
    case 'delete_request':
    case 'move_request':
      return `request:${op.request_id}`;
    case 'create_folder':
    case 'update_folder':
    case 'delete_folder':
    case 'move_folder':
      return `folder:${op.folder_id}`;
    case 'create_collection':
    case 'update_collection':
    case 'delete_collection':
      return `collection:${op.collection_id}`;
    case 'create_environment':
    case 'update_environment':
    case 'delete_environment':
      return `environment:${op.environment_id}`;
    default:
      return undefined;
  }
}

const ofSubject =
  (next: ChangeOp, ...kinds: ChangeKind[]) =>
  (op: ChangeOp) =>
    kinds.includes(op.type) && subjectOf(op) === subjectOf(next);

/**
 * An update folded into a create of the same record (which keeps its place, id and time), or
 * put in place of an earlier update of it, or else appended.
 */
function mergeUpdate(
  list: ChangeOp[],
  update: ChangeOp,
  createKind: ChangeKind,
  fold: (create: ChangeOp) => ChangeOp,
): ChangeOp[] {
  const create = list.findIndex(ofSubject(update, createKind));
  if (create >= 0) return list.map((op, i) => (i === create ? fold(op) : op));
  const earlier = list.findIndex(ofSubject(update, update.type));
  if (earlier >= 0) return list.map((op, i) => (i === earlier ? update : op));
  return [...list, update];
}

/**
 * Drops the record's own operations; a create among them means the server never hears of it.
 * Moves of a record the server has stay: the deletion names the record's place here, and
 * without them the server would still hold it elsewhere.
 */
function dropRecord(
  list: ChangeOp[],
  deletion: ChangeOp,
  createKind: ChangeKind,
  ownKinds: ChangeKind[],
  moveKinds: ChangeKind[] = [],
): ChangeOp[] {
  const created = list.some(ofSubject(deletion, createKind));
  const dropped = created ? [createKind, ...ownKinds, ...moveKinds] : ownKinds;
  const rest = list.filter((op) => !ofSubject(deletion, ...dropped)(op));
  return created ? rest : [...rest, deletion];
}

/** Whether an operation creates the target container of a move, or adds an item to it. */
function addsTo(op: ChangeOp, move: ChangeOp): boolean {
  if (move.type === 'move_request') {
    const { collection_id, folder_id } = move.to;
    if (op.type === 'create_collection') return op.collection_id === collection_id;
    if (op.type === 'create_folder') return op.folder_id === folder_id;
    if (op.type === 'create_request') return op.collection_id === collection_id && op.folder_id === folder_id;
    if (op.type === 'move_request')
      return op.to.collection_id === collection_id && op.to.folder_id === folder_id;
  }
  if (move.type === 'move_folder') {
    if (op.type === 'create_collection') return op.collection_id === move.to_collection_id;
    if (op.type === 'create_folder' || op.type === 'move_folder')
      return (op.type === 'create_folder' ? op.collection_id : op.to_collection_id) === move.to_collection_id;
  }
  return false;
}

/**
 * One move in the place of the item's last queued move. When something queued after that
 * place creates the new target or adds to it, the merged move would reach the server too
 * early (before its target exists, or ahead of items that sort before it here), so the new
 * move is queued after it instead.
 */
function mergeMove(list: ChangeOp[], next: ChangeOp, merged: (last: ChangeOp) => ChangeOp): ChangeOp[] {
  const at = list.findLastIndex(ofSubject(next, next.type));
  if (at < 0 || list.slice(at + 1).some((op) => addsTo(op, next))) return [...list, next];
  return list.map((op, i) => (i === at ? merged(op) : op));
}

const touches = (place: RequestPlace, key: 'collection_id' | 'folder_id', id: string) => place[key] === id;

/** Operations that only make sense inside a container that is being deleted. */
function inContainer(op: ChangeOp, key: 'collection_id' | 'folder_id', id: string): boolean {
  switch (op.type) {
    case 'create_request':
    case 'delete_request':
    case 'reorder_requests':
      return op[key] === id;
    case 'move_request':
      return touches(op.from, key, id) || touches(op.to, key, id);
    default:
      return false;
  }
}

function inCollection(op: ChangeOp, collectionId: string): boolean {
  switch (op.type) {
    case 'create_folder':
    case 'delete_folder':
    case 'reorder_folders':
      return op.collection_id === collectionId;
    case 'move_folder':
      return op.to_collection_id === collectionId;
    default:
      return inContainer(op, 'collection_id', collectionId);
  }
}

/** Folders that the queued operations place inside the collection. */
function foldersOf(list: readonly ChangeOp[], collectionId: string): Set<string> {
  const folders = new Set<string>();
  for (const op of list) {
    if (op.type === 'create_folder' && op.collection_id === collectionId) folders.add(op.folder_id);
    if (op.type === 'reorder_folders' && op.collection_id === collectionId)
      op.ordered_folder_ids.forEach((id) => folders.add(id));
    if (
      (op.type === 'create_request' || op.type === 'delete_request' || op.type === 'reorder_requests') &&
      op.collection_id === collectionId &&
      op.folder_id
    ) {
      folders.add(op.folder_id);
    }
    if (op.type === 'move_request') {
      for (const place of [op.from, op.to])
        if (place.collection_id === collectionId && place.folder_id) folders.add(place.folder_id);
    }
  }
  return folders;
}

/**
 * Whether queued operations move something across the border of a container. Then the
 * container's operations cannot be dropped: a request or folder that left it would be lost on
 * the server, and one that came in would survive there although it was deleted here.
 */
function crossesBorder(list: readonly ChangeOp[], key: 'collection_id' | 'folder_id', id: string): boolean {
  const movesAcross = list.some(
    (op) => op.type === 'move_request' && touches(op.from, key, id) !== touches(op.to, key, id),
  );
  if (movesAcross || key === 'folder_id') return movesAcross;
  const folders = foldersOf(list, id);
  return list.some(
    (op) => op.type === 'move_folder' && (op.to_collection_id === id || folders.has(op.folder_id)),
  );
}

/** The queue after adding one operation, merged with or cancelled against those already queued. */
export function compact(list: readonly ChangeOp[], next: ChangeOp): ChangeOp[] {
  const ops = [...list];
  switch (next.type) {
    case 'update_request':
      return mergeUpdate(ops, next, 'create_request', (create) => ({
        ...(create as Op<'create_request'>),
        request: next.update_descriptor,
      }));
    case 'delete_request':
      return dropRecord(ops, next, 'create_request', ['update_request'], ['move_request']);
    case 'move_request':
      return mergeMove(ops, next, (first) => ({ ...next, from: (first as Op<'move_request'>).from }));
    case 'reorder_requests':
      return [
        ...ops.filter(
          (op) =>
            !(
              op.type === 'reorder_requests' &&
              op.collection_id === next.collection_id &&
              op.folder_id === next.folder_id
            ),
        ),
        next,
      ];
    case 'update_collection':
      return mergeUpdate(ops, next, 'create_collection', (create) => ({
        ...(create as Op<'create_collection'>),
        collection: next.update_descriptor,
      }));
    case 'delete_collection':
      if (crossesBorder(ops, 'collection_id', next.collection_id)) return [...ops, next];
      return dropRecord(
        ops.filter((op) => !inCollection(op, next.collection_id)),
        next,
        'create_collection',
        ['update_collection'],
      );
    case 'reorder_collections':
      return [...ops.filter((op) => op.type !== 'reorder_collections'), next];
    case 'update_folder':
      return mergeUpdate(ops, next, 'create_folder', (create) => ({
        ...(create as Op<'create_folder'>),
        folder: next.update_descriptor,
      }));
    case 'delete_folder':
      if (crossesBorder(ops, 'folder_id', next.folder_id)) return [...ops, next];
      return dropRecord(
        ops.filter((op) => !inContainer(op, 'folder_id', next.folder_id)),
        next,
        'create_folder',
        ['update_folder'],
        ['move_folder'],
      );
    case 'move_folder':
      return mergeMove(ops, next, () => next);
    case 'reorder_folders':
      return [
        ...ops.filter((op) => !(op.type === 'reorder_folders' && op.collection_id === next.collection_id)),
        next,
      ];
    case 'update_environment':
      return mergeUpdate(ops, next, 'create_environment', (create) => ({
        ...(create as Op<'create_environment'>),
        environment: next.update_descriptor,
      }));
    case 'delete_environment':
      return dropRecord(ops, next, 'create_environment', ['update_environment']);
    case 'set_active_environment':
      return [...ops.filter((op) => op.type !== 'set_active_environment'), next];
    case 'create_request':
    case 'create_collection':
    case 'create_folder':
    case 'create_environment':
      return [...ops, next];
  }
}
