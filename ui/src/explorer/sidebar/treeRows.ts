// The tree as the flat list of rows a windowed list draws: only what is expanded is in it.
import type { ApiRequest, Collection, Folder } from '../../workspace/records';
import {
  COLLECTION_LIST,
  UNCOLLECTED_LIST,
  directListOf,
  folderListOf,
  folderRequestListOf,
  type DragItem,
} from './dropRules';
import type { NodeKey } from './layoutSettings';
import { isRecordingName } from './recordingName';

export type TreeRow = DragItem & {
  /** Unique among the rows: kind and record id. */
  key: string;
  /** 0: collections and uncollected requests; 1: folders and direct requests; 2: folder requests. */
  depth: 0 | 1 | 2;
  /** Collections and folders: whether their children are shown. */
  expanded: boolean;
  /** Collections and folders named as (or, for a collection, holding) a recording. */
  recording: boolean;
};

export const COLLECTION_ROW_HEIGHT = 40;
export const ROW_HEIGHT = 36;
export const rowHeight = (row: TreeRow): number =>
  row.kind === 'collection' ? COLLECTION_ROW_HEIGHT : ROW_HEIGHT;

export const nodeKey = (row: Pick<TreeRow, 'kind' | 'record'>): NodeKey =>
  row.kind === 'folder' ? `folder:${row.record.id}` : `collection:${row.record.id}`;

export interface TreeContent {
  collections: readonly Collection[];
  /** A collection's folders, when read. */
  folders(collectionId: string): readonly Folder[] | undefined;
  /** The requests of a list ("uncollected", "col-…-direct", "folder-…"), when read. */
  requests(list: string): readonly ApiRequest[] | undefined;
  collapsed: ReadonlySet<NodeKey>;
}

export interface FlatTree {
  rows: TreeRow[];
  /** Each shown list's ids in their order, for the drop rules. */
  lists: Map<string, string[]>;
}

export function flattenTree({ collections, folders, requests, collapsed }: TreeContent): FlatTree {
  const rows: TreeRow[] = [];
  const lists = new Map<string, string[]>();
  // While a move refreshes its two lists one after the other, both may hold the request for a
  // moment; it is shown once, so every row keeps a key of its own.
  const shown = new Set<string>();

  function addRequests(list: string, depth: 0 | 1 | 2) {
    const members = (requests(list) ?? []).filter((request) => !shown.has(request.id));
    for (const request of members) shown.add(request.id);
    lists.set(
      list,
      members.map((request) => request.id),
    );
    for (const record of members)
      rows.push({
        kind: 'request',
        record,
        list,
        key: `request:${record.id}`,
        depth,
        expanded: false,
        recording: false,
      });
  }

  addRequests(UNCOLLECTED_LIST, 0);
  lists.set(
    COLLECTION_LIST,
    collections.map((collection) => collection.id),
  );
  for (const collection of collections) {
    const collectionFolders = folders(collection.id) ?? [];
    const expanded = !collapsed.has(`collection:${collection.id}`);
    const recording =
      isRecordingName(collection.name) || collectionFolders.some((folder) => isRecordingName(folder.name));
    rows.push({
      kind: 'collection',
      record: collection,
      list: COLLECTION_LIST,
      key: `collection:${collection.id}`,
      depth: 0,
      expanded,
      recording,
    });
    if (!expanded) continue;
    const folderList = folderListOf(collection.id);
    lists.set(
      folderList,
      collectionFolders.map((folder) => folder.id),
    );
    for (const folder of collectionFolders) {
      const open = !collapsed.has(`folder:${folder.id}`);
      rows.push({
        kind: 'folder',
        record: folder,
        list: folderList,
        key: `folder:${folder.id}`,
        depth: 1,
        expanded: open,
        recording: isRecordingName(folder.name),
      });
      if (open) addRequests(folderRequestListOf(folder.id), 2);
    }
    addRequests(directListOf(collection.id), 1);
  }
  return { rows, lists };
}
