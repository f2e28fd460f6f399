// Random edit sequences made through the workspace's write actions, the sidebar's moves and
// reorders included; each yields a contract fixture for the server's tests.
// Test support: it runs on the fake IndexedDB of the unit tests.
import { QueryClient } from '@tanstack/react-query';
import { DROPPED_ORDER, workspaceActions } from '../../src/workspace/actions';
import { newCollection, newEnvironment, newFolder, newRequest } from '../../src/workspace/factories';
import { newId } from '../../src/lib/identity';
import { nextOrder, sortSiblings } from '../../src/workspace/ordering';
import type { ApiRequest, Collection, Folder } from '../../src/workspace/records';
import { getEnvironments } from '../../src/workspace/store/environments';
import { getAllFolders, getAllRequests, getCollections } from '../../src/workspace/store/tree';
import { buildWorkspaceSnapshot, seedFromWorkspace } from '../../src/workspace/store/workspaceDocument';
import { freshLocalStore } from '../localStore';
import { withUserSetDefaults } from '../../src/api/userSet';
import type { UserSet, WireCollection, WireFolder, WireRequest } from '../../src/api/wireRecords';
import type { ChangeOp } from '../../src/sync/changeOps';
import type { RequestPlace } from '../../src/workspace/changes';
import { createChangeQueue, registerChangeQueue } from '../../src/sync/changeQueue';
import { setSaveMode } from '../../src/sync/saveMode';
import type { Random } from './random';

export interface ContractFixture {
  name: string;
  /** The document on the server before the commit, as "/save_user_set" sends it. */
  start: UserSet;
  /** The compacted queue, as "/commit_user_set" sends it. */
  changes: ChangeOp[];
  /** The snapshot of the local workspace after the edits: what the server must hold after the commit. */
  expected: UserSet;
}

const METHODS = ['GET', 'POST', 'PUT', 'PATCH', 'DELETE'];
const WORDS = ['users', 'orders', 'items', 'auth', 'health', 'search', 'files', 'teams'];

function wireRequest(random: Random): WireRequest {
  const word = random.pick(WORDS);
  return {
    id: newId(),
    name: `${random.pick(METHODS)} ${word}`,
    method: random.pick(METHODS),
    url: `{{base}}/${word}`,
    auth: null,
    headers: random.chance(0.3) ? [{ key: 'Accept', value: 'application/json', enabled: true }] : [],
    query_params: [],
    body: random.chance(0.3) ? { type: 'json', content: `{"${word}":1}` } : { type: 'none' },
    pre_script: '',
    post_script: '',
    timeout: null,
  };
}

function startDocument(seed: number, random: Random): UserSet {
  const folder = (): WireFolder => ({
    id: newId(),
    name: `Folder ${random.pick(WORDS)}`,
    auth: null,
    folders: [],
    requests: Array.from({ length: random.int(2) }, () => wireRequest(random)),
  });
  const collection = (): WireCollection => ({
    id: newId(),
    name: `Collection ${random.pick(WORDS)}`,
    auth: null,
    variables: random.chance(0.5) ? [{ key: 'base', value: 'https://api.example.com', enabled: true }] : [],
    folders: Array.from({ length: random.int(3) }, folder),
    requests: Array.from({ length: random.int(2) }, () => wireRequest(random)),
  });
  const environments = Array.from({ length: random.int(3) }, (_, i) => ({
    id: newId(),
    name: `Env ${i}`,
    variables: [{ key: 'base', value: `https://env${i}.example.com`, enabled: true }],
  }));
  return {
    ...withUserSetDefaults({ id: `workspace-${seed}`, name: `Contract ${seed}` }),
    collections: Array.from({ length: 1 + random.int(2) }, collection),
    environments,
    active_environment_id: environments.length > 0 && random.chance(0.5) ? environments[0].id : null,
  };
}

interface Local {
  collections: Collection[];
  folders: Folder[];
  requests: ApiRequest[];
}

const placeOf = (request: ApiRequest): RequestPlace => ({
  collection_id: request.collectionId,
  folder_id: request.folderId,
});
const samePlace = (a: RequestPlace, b: RequestPlace) =>
  a.collection_id === b.collection_id && a.folder_id === b.folder_id;
const groupAt = (local: Local, place: RequestPlace) =>
  sortSiblings(
    local.requests.filter(
      (r) => r.collectionId === place.collection_id && (r.folderId ?? null) === place.folder_id,
    ),
  );
const placesOf = (local: Local): RequestPlace[] => [
  ...local.collections.map((c) => ({ collection_id: c.id, folder_id: null })),
  ...local.folders.map((f) => ({ collection_id: f.collectionId, folder_id: f.id })),
];

type Step = (local: Local) => Promise<boolean>;

/**
 * Runs one generated sequence on a fresh local store. The caller makes ids and time
 * reproducible; `tick` moves the clock on between edits.
 */
export async function generateFixture(
  seed: number,
  random: Random,
  tick: () => void,
): Promise<ContractFixture> {
  freshLocalStore();
  setSaveMode('change_queue');
  const queue = createChangeQueue();
  const unregister = registerChangeQueue(queue);
  const actions = workspaceActions(new QueryClient());
  let lastActive: string | null | undefined;

  try {
    const seeded = startDocument(seed, random);
    await seedFromWorkspace(seeded);
    const start = await buildWorkspaceSnapshot(seeded);

    const steps: Record<string, Step> = {
      async create_collection({ collections }) {
        await actions.saveCollection(newCollection(`New ${random.pick(WORDS)}`, nextOrder(collections)));
        return true;
      },
      async update_collection({ collections }) {
        const collection = random.pick(collections);
        await actions.saveCollection({
          ...collection,
          name: `${collection.name}*`,
          variables: [
            ...collection.variables,
            { key: 'k', value: random.pick(WORDS), enabled: random.chance(0.5) },
          ],
        });
        return true;
      },
      async delete_collection({ collections }) {
        if (collections.length < 2) return false;
        await actions.deleteCollection(random.pick(collections).id);
        return true;
      },
      async reorder_collections({ collections }) {
        if (collections.length < 2) return false;
        await actions.reorderCollections(random.shuffle(sortSiblings(collections)).map((c) => c.id));
        return true;
      },
      async create_folder({ collections, folders }) {
        const collection = random.pick(collections);
        await actions.saveFolder(
          newFolder(
            `Folder ${random.pick(WORDS)}`,
            collection.id,
            nextOrder(folders.filter((f) => f.collectionId === collection.id)),
          ),
        );
        return true;
      },
      async update_folder({ folders }) {
        if (folders.length === 0) return false;
        const folder = random.pick(folders);
        await actions.saveFolder({ ...folder, name: `${folder.name}*` });
        return true;
      },
      async delete_folder({ folders }) {
        if (folders.length === 0) return false;
        const folder = random.pick(folders);
        await actions.deleteFolder(folder.id, folder.collectionId);
        return true;
      },
      async move_folder(local) {
        if (local.folders.length === 0) return false;
        const folder = random.pick(local.folders);
        const targets = local.collections.filter((c) => c.id !== folder.collectionId);
        if (targets.length === 0) return false;
        await actions.moveFolder(folder, random.pick(targets).id);
        return true;
      },
      async reorder_folders({ collections, folders }) {
        const collection = random.pick(collections);
        const group = sortSiblings(folders.filter((f) => f.collectionId === collection.id));
        if (group.length < 2) return false;
        await actions.reorderFolders(
          collection.id,
          random.shuffle(group).map((f) => f.id),
        );
        return true;
      },
      async create_request(local) {
        const place = random.pick(placesOf(local));
        const request = {
          ...newRequest({
            collectionId: place.collection_id,
            folderId: place.folder_id,
            order: nextOrder(groupAt(local, place)),
          }),
        };
        await actions.saveRequest({
          ...request,
          name: `New ${random.pick(WORDS)}`,
          url: `{{base}}/${random.pick(WORDS)}`,
        });
        return true;
      },
      async update_request({ requests }) {
        if (requests.length === 0) return false;
        const request = random.pick(requests);
        const edits: Partial<ApiRequest>[] = [
          { url: `${request.url}/${random.pick(WORDS)}` },
          { method: random.pick(METHODS) },
          { body: { type: 'json', content: `{"edited":${random.int(100)}}` } },
          {
            body: {
              type: 'form-data',
              content: '',
              formData: [{ key: 'file', value: 'a.png', enabled: true, type: 'file' }],
            },
          },
          {
            headers: [
              ...request.headers,
              { key: 'X-Edit', value: random.pick(WORDS), enabled: random.chance(0.7) },
            ],
          },
          { params: [{ key: 'q', value: random.pick(WORDS), enabled: true }] },
          { postScript: 'pm.environment.set("seen", "1");', timeout: 1 + random.int(30) },
        ];
        await actions.saveRequest({ ...request, ...random.pick(edits) });
        return true;
      },
      async delete_request({ requests }) {
        if (requests.length === 0) return false;
        const request = random.pick(requests);
        await actions.deleteRequest(request.id, request.collectionId, request.folderId);
        return true;
      },
      // Dropped onto a container.
      async move_request(local) {
        if (local.requests.length === 0) return false;
        const request = random.pick(local.requests);
        // Two requests dropped onto one container would tie on DROPPED_ORDER and sort by id here.
        const targets = placesOf(local).filter(
          (place) =>
            !samePlace(place, placeOf(request)) &&
            groupAt(local, place).every((r) => r.order < DROPPED_ORDER),
        );
        if (targets.length === 0) return false;
        await actions.moveRequest(request, random.pick(targets));
        return true;
      },
      // Dropped between the requests of another container: that container is renumbered.
      async move_request_between(local) {
        if (local.requests.length === 0) return false;
        const request = random.pick(local.requests);
        const targets = placesOf(local).filter((place) => !samePlace(place, placeOf(request)));
        if (targets.length === 0) return false;
        const to = random.pick(targets);
        const group = groupAt(local, to);
        await actions.insertRequest(request, to, group[random.int(group.length + 1)]?.id ?? null);
        return true;
      },
      async reorder_requests(local) {
        const place = random.pick(placesOf(local));
        const group = groupAt(local, place);
        if (group.length < 2) return false;
        await actions.reorderRequests(
          place,
          random.shuffle(group).map((r) => r.id),
        );
        return true;
      },
      async create_environment() {
        await actions.saveEnvironment(newEnvironment(`Env ${random.pick(WORDS)}`));
        return true;
      },
      async update_environment() {
        const environments = await getEnvironments();
        if (environments.length === 0) return false;
        const environment = random.pick(environments);
        await actions.saveEnvironment({
          ...environment,
          variables: [...environment.variables, { key: random.pick(WORDS), value: 'v', enabled: true }],
        });
        return true;
      },
      // The chosen environment is never deleted here: what the server does with a choice of a
      // deleted environment is its own business.
      async delete_environment() {
        const active = lastActive === undefined ? start.active_environment_id : lastActive;
        const candidates = (await getEnvironments()).filter((e) => e.id !== active);
        if (candidates.length === 0) return false;
        await actions.deleteEnvironment(random.pick(candidates).id);
        return true;
      },
      async set_active_environment() {
        const environments = await getEnvironments();
        const id = environments.length > 0 && random.chance(0.8) ? random.pick(environments).id : null;
        lastActive = id;
        await actions.setActiveEnvironment(id);
        return true;
      },
    };

    const done: string[] = [];
    const wanted = 5 + random.int(6);
    for (let attempts = 0; done.length < wanted && attempts < 100; attempts++) {
      tick();
      const [collections, folders, requests] = await Promise.all([
        getCollections(),
        getAllFolders(),
        getAllRequests(),
      ]);
      const kind = random.pick(Object.keys(steps));
      if (await steps[kind]({ collections, folders, requests })) done.push(kind);
    }
    await queue.getState().persisted();

    const expected = await buildWorkspaceSnapshot({
      ...start,
      active_environment_id: lastActive === undefined ? start.active_environment_id : lastActive,
    });
    return {
      name: `${String(seed).padStart(3, '0')}: ${done.join(', ')}`,
      start,
      changes: queue.getState().changes,
      expected,
    };
  } finally {
    unregister();
    localStorage.removeItem('save-mode');
  }
}
