// What a drop in the tree does: the dragged item, the row or zone it lands on, and the lists'
// current order decide one effect, which the write actions then carry out.
import type { WorkspaceActions } from '../../workspace/actions';
import type { RequestPlace } from '../../workspace/changes';
import type { ApiRequest, Collection, Folder } from '../../workspace/records';

// The lists (containers) of the tree and the zone around the uncollected requests.
export const COLLECTION_LIST = 'top-collections';
export const UNCOLLECTED_LIST = 'uncollected';
export const UNCOLLECTED_DROP = 'uncollected-drop';
export const folderListOf = (collectionId: string) => `col-${collectionId}`;
export const directListOf = (collectionId: string) => `col-${collectionId}-direct`;
export const folderRequestListOf = (folderId: string) => `folder-${folderId}`;

/** A dragged row: its kind, its record and the list it stands in. */
export type DragItem =
  | { kind: 'request'; record: ApiRequest; list: string }
  | { kind: 'folder'; record: Folder; list: string }
  | { kind: 'collection'; record: Collection; list: string };

/** Where a drag ends: a row, or the uncollected zone (a collection of none, in no list). */
export interface DropTarget {
  kind: 'request' | 'folder' | 'collection';
  /** The record's id; null for the uncollected zone. */
  id: string | null;
  /** A request's or folder's collection; a collection's own id; null for the uncollected zone. */
  collectionId: string | null;
  /** A request's folder, or a folder's own id. */
  folderId: string | null;
  list: string | null;
}

export type DropEffect =
  | { type: 'none' }
  | { type: 'moveRequest'; request: ApiRequest; to: RequestPlace }
  | { type: 'insertRequest'; request: ApiRequest; to: RequestPlace; beforeId: string }
  | { type: 'reorderRequests'; place: RequestPlace; ids: string[] }
  | { type: 'reorderFolders'; collectionId: string; ids: string[] }
  | { type: 'reorderCollections'; ids: string[] }
  | { type: 'moveFolder'; folder: Folder; toCollectionId: string };

const NONE: DropEffect = { type: 'none' };

export const targetOfItem = (item: DragItem): DropTarget => {
  switch (item.kind) {
    case 'request':
      return {
        kind: 'request',
        id: item.record.id,
        collectionId: item.record.collectionId ?? null,
        folderId: item.record.folderId || null,
        list: item.list,
      };
    case 'folder':
      return {
        kind: 'folder',
        id: item.record.id,
        collectionId: item.record.collectionId,
        folderId: item.record.id,
        list: item.list,
      };
    case 'collection':
      return {
        kind: 'collection',
        id: item.record.id,
        collectionId: item.record.id,
        folderId: null,
        list: item.list,
      };
  }
};

export const UNCOLLECTED_ZONE: DropTarget = {
  kind: 'collection',
  id: null,
  collectionId: null,
  folderId: null,
  list: null,
};

/** The list with `moved` taken out and put at `target`'s former index; null when nothing moves. */
function arrayMove(ids: readonly string[], moved: string, target: string | null): string[] | null {
  const from = ids.indexOf(moved);
  const to = target === null ? -1 : ids.indexOf(target);
  if (from < 0 || to < 0 || from === to) return null;
  const result = ids.filter((id) => id !== moved);
  result.splice(to, 0, moved);
  return result;
}

/**
 * The effect of dropping `item` on `target`; `order` gives the ids of a list as shown.
 * The first matching rule wins; anything no rule names does nothing.
 */
export function dropEffect(
  item: DragItem,
  target: DropTarget | null,
  order: (list: string) => readonly string[],
): DropEffect {
  if (!target || (target.kind === item.kind && target.id === item.record.id)) return NONE;
  const dragged = targetOfItem(item);

  if (item.kind === 'request' && target.kind !== 'request') {
    const to: RequestPlace = {
      collection_id: target.collectionId,
      folder_id: target.kind === 'folder' ? target.id : null,
    };
    const from = { collection_id: dragged.collectionId, folder_id: dragged.folderId };
    const same = from.collection_id === to.collection_id && from.folder_id === to.folder_id;
    return same ? NONE : { type: 'moveRequest', request: item.record, to };
  }
  if (item.kind === 'request' && target.list !== item.list && target.id) {
    const to = { collection_id: target.collectionId, folder_id: target.folderId };
    return { type: 'insertRequest', request: item.record, to, beforeId: target.id };
  }
  if (item.kind === 'folder' && target.kind === 'collection') {
    const other = target.collectionId !== null && target.collectionId !== item.record.collectionId;
    return other ? { type: 'moveFolder', folder: item.record, toCollectionId: target.collectionId! } : NONE;
  }
  if (item.kind === 'collection' && target.kind !== 'collection') return NONE;

  // A reorder inside one list.
  if ((target.list ?? item.list) !== item.list) return NONE;
  const ids = arrayMove(order(item.list), item.record.id, target.id);
  if (!ids) return NONE;
  switch (item.kind) {
    case 'request':
      return {
        type: 'reorderRequests',
        place: { collection_id: dragged.collectionId, folder_id: dragged.folderId },
        ids,
      };
    case 'folder':
      return { type: 'reorderFolders', collectionId: item.record.collectionId, ids };
    case 'collection':
      return { type: 'reorderCollections', ids };
  }
}

/** Carries an effect out through the write actions, which refresh the lists and record the operations. */
export function performDrop(effect: DropEffect, actions: WorkspaceActions): Promise<void> {
  switch (effect.type) {
    case 'none':
      return Promise.resolve();
    case 'moveRequest':
      return actions.moveRequest(effect.request, effect.to);
    case 'insertRequest':
      return actions.insertRequest(effect.request, effect.to, effect.beforeId);
    case 'reorderRequests':
      return actions.reorderRequests(effect.place, effect.ids);
    case 'reorderFolders':
      return actions.reorderFolders(effect.collectionId, effect.ids);
    case 'reorderCollections':
      return actions.reorderCollections(effect.ids);
    case 'moveFolder':
      return actions.moveFolder(effect.folder, effect.toCollectionId);
  }
}
