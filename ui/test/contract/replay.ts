// A reference reading of the change operations on a workspace document: what the server is
// expected to do with a committed queue. The contract fixtures are checked against it.
import type { UserSet, WireCollection, WireFolder, WireRequest } from '../../src/api/wireRecords';
import type { ChangeOp } from '../../src/sync/changeOps';
import type { RequestPlace } from '../../src/workspace/changes';

/** Listed members first, in the listed order, then the others as they were; unknown ids are ignored. */
function reorder<T extends { id: string }>(items: T[], ids: string[]): T[] {
  const listed = ids
    .map((id) => items.find((item) => item.id === id))
    .filter((item): item is T => item !== undefined);
  return [...listed, ...items.filter((item) => !ids.includes(item.id))];
}

function findFolder(
  doc: UserSet,
  id: string,
): { collection: WireCollection; folder: WireFolder } | undefined {
  for (const collection of doc.collections) {
    const folder = collection.folders.find((f) => f.id === id);
    if (folder) return { collection, folder };
  }
  return undefined;
}

/** The request list of a place; none for requests outside any collection. */
function requestsAt(doc: UserSet, place: RequestPlace): WireRequest[] | undefined {
  if (place.folder_id) return findFolder(doc, place.folder_id)?.folder.requests;
  return doc.collections.find((c) => c.id === place.collection_id)?.requests;
}

function everyRequestList(doc: UserSet): WireRequest[][] {
  return doc.collections.flatMap((c) => [c.requests, ...c.folders.map((f) => f.requests)]);
}

function takeRequest(doc: UserSet, id: string): WireRequest | undefined {
  for (const list of everyRequestList(doc)) {
    const at = list.findIndex((r) => r.id === id);
    if (at >= 0) return list.splice(at, 1)[0];
  }
  return undefined;
}

function applyOne(doc: UserSet, op: ChangeOp): void {
  switch (op.type) {
    case 'create_request':
      requestsAt(doc, { collection_id: op.collection_id, folder_id: op.folder_id })?.push(op.request);
      return;
    case 'update_request':
      for (const list of everyRequestList(doc)) {
        const at = list.findIndex((r) => r.id === op.request_id);
        if (at >= 0) list[at] = op.update_descriptor;
      }
      return;
    case 'delete_request':
      takeRequest(doc, op.request_id);
      return;
    case 'move_request': {
      const target = requestsAt(doc, op.to);
      const request = takeRequest(doc, op.request_id);
      if (request && target) target.splice(Math.min(op.order, target.length), 0, request);
      return;
    }
    case 'reorder_requests': {
      const list = requestsAt(doc, { collection_id: op.collection_id, folder_id: op.folder_id });
      if (list) list.splice(0, list.length, ...reorder(list, op.ordered_request_ids));
      return;
    }
    case 'create_collection':
      doc.collections.push(op.collection);
      return;
    case 'update_collection':
      doc.collections = doc.collections.map((c) =>
        c.id === op.collection_id
          ? { ...c, name: op.update_descriptor.name, variables: op.update_descriptor.variables }
          : c,
      );
      return;
    case 'delete_collection':
      doc.collections = doc.collections.filter((c) => c.id !== op.collection_id);
      return;
    case 'reorder_collections':
      doc.collections = reorder(doc.collections, op.ordered_collection_ids);
      return;
    case 'create_folder':
      doc.collections.find((c) => c.id === op.collection_id)?.folders.push(op.folder);
      return;
    case 'update_folder': {
      const found = findFolder(doc, op.folder_id);
      if (found) found.folder.name = op.update_descriptor.name;
      return;
    }
    case 'delete_folder': {
      const found = findFolder(doc, op.folder_id);
      if (found) found.collection.folders = found.collection.folders.filter((f) => f.id !== op.folder_id);
      return;
    }
    case 'move_folder': {
      const found = findFolder(doc, op.folder_id);
      const target = doc.collections.find((c) => c.id === op.to_collection_id);
      if (!found || !target) return;
      found.collection.folders = found.collection.folders.filter((f) => f.id !== op.folder_id);
      target.folders.push(found.folder);
      return;
    }
    case 'reorder_folders': {
      const collection = doc.collections.find((c) => c.id === op.collection_id);
      if (collection) collection.folders = reorder(collection.folders, op.ordered_folder_ids);
      return;
    }
    case 'create_environment':
      doc.environments.push(op.environment);
      return;
    case 'update_environment':
      doc.environments = doc.environments.map((e) => (e.id === op.environment_id ? op.update_descriptor : e));
      return;
    case 'delete_environment':
      doc.environments = doc.environments.filter((e) => e.id !== op.environment_id);
      return;
    case 'set_active_environment':
      doc.active_environment_id = op.environment_id;
      return;
  }
}

export function replay(start: UserSet, changes: readonly ChangeOp[]): UserSet {
  const doc = structuredClone(start);
  for (const op of changes) applyOne(doc, op);
  return doc;
}
