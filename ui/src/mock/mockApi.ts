// The nine mock-server calls. Each answer is checked against the members the screens read; a
// refusal inside a 2xx answer (`saved` not true, `removed` false) fails with the server's words.
import { apiClient } from '../api/client';
import {
  flag,
  isObject,
  requiredText,
  ShapeError,
  text,
  toMockServer,
  toMockServerView,
  type EndpointFields,
  type Fields,
  type MockServer,
  type MockServerView,
} from './model';

/** The server answered but declined; `message` is its own text, when it gave one. */
export class MockRefusal extends Error {
  constructor(readonly serverMessage: string | undefined) {
    super(serverMessage ?? 'The server declined the change');
    this.name = 'MockRefusal';
  }
}

/** An endpoint call made with no server selected; no call reached the server. */
export class NoServerSelected extends Error {
  constructor() {
    super('No mock server selected');
    this.name = 'NoServerSelected';
  }
}

/** The answer's object: the envelope's `data`. */
function dataOf(answer: unknown): Fields {
  if (!isObject(answer)) throw new ShapeError('the answer must be an object');
  const data = answer.data;
  if (data === undefined) return {};
  if (!isObject(data)) throw new ShapeError('data must be an object');
  return data;
}

const post = async (path: string, body: object): Promise<unknown> => apiClient().post(path, body);

export interface CreatedMock extends Fields {
  guid: string;
}

/** The record may come inside `data` or at the top of the answer. */
export async function createMock(name: string): Promise<CreatedMock> {
  const answer = await post('/create_mock', { name: name.trim() });
  const record = isObject(answer) && isObject(answer.data) ? answer.data : answer;
  if (!isObject(record)) throw new ShapeError('the created mock server must be an object');
  const guid = requiredText(record, 'guid');
  text(record, 'mock_url');
  text(record, 'url');
  text(record, 'name');
  if (record.examples !== undefined && !Array.isArray(record.examples))
    throw new ShapeError('examples must be a list');
  if (record.http_code !== undefined && typeof record.http_code !== 'number')
    throw new ShapeError('http_code must be a number');
  return { ...record, guid };
}

export async function getMocks(): Promise<MockServer[]> {
  const mocks = dataOf(await post('/get_mocks', {})).mocks;
  if (mocks === undefined) return [];
  if (!Array.isArray(mocks)) throw new ShapeError('mocks must be a list');
  return mocks.map(toMockServer);
}

/** The view of one server, or null when the server says it has none. */
export async function getMock(guid: string): Promise<MockServerView | null> {
  const data = dataOf(await post('/get_mock', { guid }));
  const found = flag(data, 'found');
  if (found === undefined) throw new ShapeError('found is missing');
  text(data, 'message');
  return found && data.mock !== undefined ? toMockServerView(data.mock) : null;
}

/** The members of a save or update answer that the screens read. */
function checkSaveAnswer(data: Fields): void {
  flag(data, 'saved');
  flag(data, 'updated');
  for (const member of ['message', 'guid', 'mock_item_guid', 'name', 'method', 'endpoint', 'url'])
    text(data, member);
}

function requireAccepted(data: Fields, member: 'saved' | 'updated'): void {
  if (data[member] !== true) throw new MockRefusal(text(data, 'message') || undefined);
}

export async function saveMockItem(guid: string, fields: EndpointFields): Promise<void> {
  const data = dataOf(await post('/save_mock_item', { guid, ...fields }));
  checkSaveAnswer(data);
  requireAccepted(data, 'saved');
}

/** An endpoint of an imported answer, defaults applied. */
export interface ImportItem {
  name: string;
  method: string;
  endpoint: string;
  status_code: number;
  content_type: string;
  headers: Record<string, unknown>;
  body?: unknown;
}

/** The import's answer is not inspected: any answer that arrives counts. */
export async function importMockItems(guid: string, items: ImportItem[], mockName?: string): Promise<void> {
  await post('/save_mock_item', { guid, items, ...(mockName && { mock_name: mockName }) });
}

export async function updateMockItem(
  guid: string,
  itemGuid: string,
  enabled: boolean,
  fields: EndpointFields,
): Promise<void> {
  const data = dataOf(await post('/update_mock_item', { guid, item_guid: itemGuid, enabled, ...fields }));
  checkSaveAnswer(data);
  requireAccepted(data, 'updated');
}

const refusedCount = (value: unknown): boolean => value === false || value === 0;

/** Refused only when `removed` or `deleted` says so; an answer with neither counts as done. */
export async function removeMockItem(guid: string, itemGuid: string): Promise<void> {
  const data = dataOf(await post('/remove_mock_item', { guid, mock_item_guid: itemGuid }));
  for (const member of ['removed', 'deleted']) {
    const value = data[member];
    if (value !== undefined && typeof value !== 'boolean' && typeof value !== 'number')
      throw new ShapeError(`${member} must be a bool or a number`);
  }
  const message = text(data, 'message');
  const msg = text(data, 'msg');
  if (refusedCount(data.removed) || refusedCount(data.deleted))
    throw new MockRefusal(message || msg || undefined);
}

export async function renameMock(guid: string, name: string): Promise<void> {
  await post('/update_mock', { guid, name: name.trim() });
}

export async function exportMockAsCollection(guid: string, name: string): Promise<void> {
  await post('/create_collection_from_mock', { guid, name: name.trim() });
}

export async function getPromptToMock(promptType: string): Promise<string> {
  return text(dataOf(await post('/get_prompt_to_mock', { prompt_type: promptType })), 'prompt') ?? '';
}
