export type BodyType = 'json' | 'xml' | 'html' | 'text';

/**
 * The view a body gets: the content type decides first ("html" before "xml", so XHTML renders as
 * a page), then the body's first characters. The body is searched in place rather than trimmed,
 * because bodies can be many megabytes.
 */
export function bodyType(headers: Record<string, string>, body: string): BodyType {
  const contentType = (headers['content-type'] ?? '').toLowerCase();
  if (contentType.includes('json')) return 'json';
  if (contentType.includes('html')) return 'html';
  if (contentType.includes('xml')) return 'xml';
  const start = body.search(/\S/);
  if (start < 0) return 'text';
  if (body.startsWith('{', start) || body.startsWith('[', start)) return 'json';
  if (body.startsWith('<!DOCTYPE', start) || body.startsWith('<html', start)) return 'html';
  if (body.startsWith('<', start)) return 'xml';
  return 'text';
}
