import { describe, expect, it } from 'vitest';
import type { ChangeKind, ChangePayloads } from '../workspace/changes';
import type { ChangeOp } from './changeOps';
import { compact } from './compaction';

let clock = 0;
function op<K extends ChangeKind>(type: K, payload: ChangePayloads[K]): ChangeOp {
  clock += 1;
  return {
    id: `op${clock}`,
    createdAt: new Date(Date.UTC(2024, 0, 1, 0, 0, clock)).toISOString(),
    type,
    ...payload,
  } as ChangeOp;
}

const wireRequest = (name: string) => ({
  id: 'R',
  name,
  method: 'GET',
  url: '',
  auth: null,
  headers: [],
  query_params: [],
  body: { type: 'none' as const },
  pre_script: '',
  post_script: '',
  timeout: null,
});
const wireFolder = (id: string, name = id) => ({ id, name, auth: null as null, folders: [], requests: [] });
const wireCollection = (id: string, name = id) => ({ ...wireFolder(id, name), variables: [] });
const place = (collection_id: string | null, folder_id: string | null = null) => ({
  collection_id,
  folder_id,
});

const createFolder = (folder_id: string, collection_id: string) =>
  op('create_folder', { folder_id, collection_id, parent_folder_id: null, folder: wireFolder(folder_id) });
const createRequest = (
  request_id: string,
  collection_id: string | null,
  folder_id: string | null,
  name: string,
) => op('create_request', { request_id, collection_id, folder_id, request: wireRequest(name) });

const run = (...ops: ChangeOp[]) => ops.reduce(compact, [] as ChangeOp[]);
const kinds = (ops: ChangeOp[]) => ops.map((o) => o.type);

describe('compaction', () => {
  it('folds updates into a queued create, keeping its id and time', () => {
    const create = createRequest('R', 'C', null, 'v0');
    const result = run(
      create,
      op('update_request', { request_id: 'R', update_descriptor: wireRequest('v1') }),
      op('update_request', { request_id: 'R', update_descriptor: wireRequest('v2') }),
    );
    expect(result).toEqual([{ ...create, request: wireRequest('v2') }]);
  });

  it('puts a second update in the place of the first', () => {
    const other = op('create_collection', { collection_id: 'X', collection: wireCollection('X') });
    const first = op('update_request', { request_id: 'R', update_descriptor: wireRequest('v1') });
    const second = op('update_request', { request_id: 'R', update_descriptor: wireRequest('v2') });
    expect(run(first, other, second)).toEqual([second, other]);
  });

  it.each([
    [
      'created, updated then deleted: nothing',
      [
        createRequest('R', null, null, 'a'),
        op('update_request', { request_id: 'R', update_descriptor: wireRequest('b') }),
      ],
      [],
    ],
    [
      'updated then deleted: only the delete',
      [op('update_request', { request_id: 'R', update_descriptor: wireRequest('b') })],
      ['delete_request'],
    ],
    [
      'known, moved then deleted: the move stays so the server deletes it where it is',
      [
        op('move_request', { request_id: 'R', from: place('A'), to: place('B'), order: 1 }),
        op('update_request', { request_id: 'R', update_descriptor: wireRequest('b') }),
      ],
      ['move_request', 'delete_request'],
    ],
    [
      'created, moved then deleted: nothing',
      [
        createRequest('R', 'A', null, 'a'),
        op('move_request', { request_id: 'R', from: place('A'), to: place('B'), order: 1 }),
      ],
      [],
    ],
  ])('deletes a request %s', (_, before, expected) => {
    const result = run(
      ...before,
      op('delete_request', { request_id: 'R', collection_id: null, folder_id: null }),
    );
    expect(kinds(result)).toEqual(expected);
  });

  it('chains moves from the first place to the latest, even back to the start', () => {
    const ab = op('move_request', { request_id: 'R', from: place('A'), to: place('B'), order: 9999 });
    const bc = op('move_request', { request_id: 'R', from: place('B'), to: place('C', 'F'), order: 2 });
    const ac = run(ab, bc);
    expect(ac).toEqual([{ ...bc, from: place('A') }]);
    const ca = op('move_request', { request_id: 'R', from: place('C', 'F'), to: place('A'), order: 0 });
    expect(compact(ac, ca)).toEqual([{ ...ca, from: place('A') }]);
  });

  it('keeps only the last reorder of the same group', () => {
    const folder1 = op('reorder_requests', {
      collection_id: 'C',
      folder_id: 'F1',
      ordered_request_ids: ['a', 'b'],
    });
    const folder2 = op('reorder_requests', {
      collection_id: 'C',
      folder_id: 'F2',
      ordered_request_ids: ['c'],
    });
    const folder1Again = op('reorder_requests', {
      collection_id: 'C',
      folder_id: 'F1',
      ordered_request_ids: ['b', 'a'],
    });
    const uncollected = op('reorder_requests', {
      collection_id: null,
      folder_id: null,
      ordered_request_ids: ['u', 'v'],
    });
    const uncollectedAgain = op('reorder_requests', {
      collection_id: null,
      folder_id: null,
      ordered_request_ids: ['v', 'u'],
    });
    expect(run(folder1, folder2, uncollected, folder1Again, uncollectedAgain)).toEqual([
      folder2,
      folder1Again,
      uncollectedAgain,
    ]);
    const cols1 = op('reorder_collections', { ordered_collection_ids: ['a', 'b'] });
    const cols2 = op('reorder_collections', { ordered_collection_ids: ['b', 'a'] });
    const fol1 = op('reorder_folders', { collection_id: 'C', ordered_folder_ids: ['x'] });
    const fol2 = op('reorder_folders', { collection_id: 'D', ordered_folder_ids: ['y'] });
    const fol3 = op('reorder_folders', { collection_id: 'C', ordered_folder_ids: ['z'] });
    expect(run(cols1, fol1, fol2, cols2, fol3)).toEqual([fol2, cols2, fol3]);
  });

  it('cancels a collection created, filled and deleted in one queue', () => {
    const result = run(
      op('create_collection', { collection_id: 'C', collection: wireCollection('C') }),
      createFolder('F', 'C'),
      createRequest('R', 'C', 'F', 'r'),
      op('update_collection', { collection_id: 'C', update_descriptor: wireCollection('C', 'renamed') }),
      op('delete_collection', { collection_id: 'C' }),
    );
    expect(result).toEqual([]);
  });

  it('deleting a known collection drops what happened inside it and keeps the rest', () => {
    const otherFolder = createFolder('G', 'D');
    const update = op('update_request', { request_id: 'R', update_descriptor: wireRequest('r') });
    const updateFolder = op('update_folder', { folder_id: 'F', update_descriptor: wireFolder('F') });
    const moveWithin = op('move_request', {
      request_id: 'S',
      from: place('C'),
      to: place('C', 'F'),
      order: 0,
    });
    const reorder = op('reorder_folders', { collection_id: 'C', ordered_folder_ids: ['F'] });
    const deleteInside = op('delete_request', { request_id: 'T', collection_id: 'C', folder_id: null });
    const renameCollection = op('update_collection', {
      collection_id: 'C',
      update_descriptor: wireCollection('C', 'n'),
    });
    const deletion = op('delete_collection', { collection_id: 'C' });
    expect(
      run(otherFolder, update, updateFolder, moveWithin, reorder, deleteInside, renameCollection, deletion),
    ).toEqual([otherFolder, update, updateFolder, deletion]);
  });

  it('deleting a folder drops its requests operations and its own, except a move of a known folder', () => {
    const createInside = createRequest('R', 'C', 'F', 'r');
    const moveIn = op('move_request', {
      request_id: 'S',
      from: place('C', 'F'),
      to: place('C', 'F'),
      order: 1,
    });
    const reorder = op('reorder_requests', {
      collection_id: 'C',
      folder_id: 'F',
      ordered_request_ids: ['S'],
    });
    const elsewhere = createRequest('U', 'C', null, 'u');
    const rename = op('update_folder', { folder_id: 'F', update_descriptor: wireFolder('F', 'n') });
    const move = op('move_folder', { folder_id: 'F', to_collection_id: 'D' });
    const deletion = op('delete_folder', { folder_id: 'F', collection_id: 'D' });
    expect(run(createInside, moveIn, reorder, elsewhere, rename, move, deletion)).toEqual([
      elsewhere,
      move,
      deletion,
    ]);
    const created = createFolder('F', 'C');
    expect(
      run(
        created,
        op('update_folder', { folder_id: 'F', update_descriptor: wireFolder('F', 'x') }),
        deletion,
      ),
    ).toEqual([]);
  });

  it('replaces an earlier move of the same folder entirely', () => {
    const first = op('move_folder', { folder_id: 'F', to_collection_id: 'B' });
    const between = op('move_folder', { folder_id: 'G', to_collection_id: 'B' });
    const second = op('move_folder', { folder_id: 'F', to_collection_id: 'C' });
    expect(run(first, between, second)).toEqual([second, between]);
  });

  it.each([
    [
      'its target was created after the first move',
      () => op('create_collection', { collection_id: 'N', collection: wireCollection('N') }),
    ],
    ['a request was added to its target after the first move', () => createRequest('S', 'N', null, 's')],
  ])('does not merge a move when %s', (_, between) => {
    const first = op('move_request', { request_id: 'R', from: place('A'), to: place('A', 'F'), order: 0 });
    const added = between();
    const second = op('move_request', {
      request_id: 'R',
      from: place('A', 'F'),
      to: place('N'),
      order: 9999,
    });
    expect(run(first, added, second)).toEqual([first, added, second]);
    const folderMove = op('move_folder', { folder_id: 'F', to_collection_id: 'B' });
    const folderCreated = createFolder('G', 'N');
    const folderMoveAgain = op('move_folder', { folder_id: 'F', to_collection_id: 'N' });
    expect(run(folderMove, folderCreated, folderMoveAgain)).toEqual([
      folderMove,
      folderCreated,
      folderMoveAgain,
    ]);
  });

  it('handles environments: updates fold, deletes cancel, the last choice of active one wins', () => {
    const env = (name: string) => ({ id: 'E', name, variables: [] });
    const create = op('create_environment', { environment_id: 'E', environment: env('a') });
    const choose = op('set_active_environment', { environment_id: 'E' });
    const update = op('update_environment', { environment_id: 'E', update_descriptor: env('b') });
    expect(run(create, choose, update)).toEqual([{ ...create, environment: env('b') }, choose]);
    expect(run(create, choose, update, op('delete_environment', { environment_id: 'E' }))).toEqual([choose]);
    const none = op('set_active_environment', { environment_id: null });
    expect(run(choose, none)).toEqual([none]);
    const known = op('update_environment', { environment_id: 'E', update_descriptor: env('c') });
    expect(kinds(run(known, op('delete_environment', { environment_id: 'E' })))).toEqual([
      'delete_environment',
    ]);
  });
});

describe('deleting a container that something was moved across', () => {
  it.each([
    [
      'a request moved out of the collection',
      () => [op('move_request', { request_id: 'S', from: place('C'), to: place('D'), order: 0 })],
    ],
    [
      'a request moved into the collection',
      () => [op('move_request', { request_id: 'S', from: place('D'), to: place('C', 'F'), order: 0 })],
    ],
    [
      'a folder moved into the collection',
      () => [op('move_folder', { folder_id: 'G', to_collection_id: 'C' })],
    ],
    [
      'a folder created in the collection and moved out',
      () => [
        createFolder('F', 'C'),
        createRequest('R', 'C', 'F', 'r'),
        op('move_folder', { folder_id: 'F', to_collection_id: 'D' }),
      ],
    ],
  ])('keeps every queued operation when %s, so the server ends where the local store does', (_, queued) => {
    const before = [
      op('create_collection', { collection_id: 'C', collection: wireCollection('C') }),
      ...queued(),
    ];
    const deletion = op('delete_collection', { collection_id: 'C' });
    expect(compact(before, deletion)).toEqual([...before, deletion]);
  });

  it('keeps the operations of a folder a request was moved out of', () => {
    const before = [
      createFolder('F', 'C'),
      createRequest('R', 'C', 'F', 'r'),
      op('move_request', { request_id: 'R', from: place('C', 'F'), to: place('C'), order: 0 }),
    ];
    const deletion = op('delete_folder', { folder_id: 'F', collection_id: 'C' });
    expect(compact(before, deletion)).toEqual([...before, deletion]);
  });
});
