// The assistant's answer the wizard accepts: strict JSON, an object with at least one item, each
// with an endpoint. Members not listed are dropped and defaults filled before the import.
import type { ImportItem } from '../mockApi';
import { isObject, type Fields } from '../model';

export interface MockImport {
  mock_name?: string;
  items: ImportItem[];
}

function readItem(value: unknown): ImportItem | undefined {
  if (!isObject(value)) return undefined;
  const {
    name = '',
    method = 'GET',
    endpoint,
    status_code = 200,
    content_type = 'application/json',
    headers = {},
  } = value as Fields;
  if (typeof endpoint !== 'string') return undefined;
  if (typeof name !== 'string' || typeof method !== 'string' || typeof content_type !== 'string')
    return undefined;
  if (typeof status_code !== 'number' || !isObject(headers)) return undefined;
  const item: ImportItem = { name, method, endpoint, status_code, content_type, headers };
  if (value.body !== undefined) item.body = value.body;
  return item;
}

/** The answer when the text is a valid one, else undefined (also for empty text). */
export function readMockImport(text: string): MockImport | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return undefined;
  let answer: unknown;
  try {
    answer = JSON.parse(trimmed);
  } catch {
    return undefined;
  }
  if (!isObject(answer) || !Array.isArray(answer.items) || answer.items.length === 0) return undefined;
  const mockName = answer.mock_name;
  if (mockName !== undefined && typeof mockName !== 'string') return undefined;
  const items = answer.items.map(readItem);
  if (items.some((item) => item === undefined)) return undefined;
  return { ...(mockName !== undefined && { mock_name: mockName }), items: items as ImportItem[] };
}
