import type { KeyValueRow } from '../workspace/records';

/** Query rows as typed after the first "?": nothing is decoded, and a fragment stays in the last value. */
export function parseQuery(url: string): KeyValueRow[] {
  const question = url.indexOf('?');
  if (question < 0) return [];
  return url
    .slice(question + 1)
    .split('&')
    .filter((piece) => piece !== '')
    .map((piece) => {
      const equals = piece.indexOf('=');
      return equals < 0
        ? { key: piece, value: '', enabled: true }
        : { key: piece.slice(0, equals), value: piece.slice(equals + 1), enabled: true };
    });
}

export interface UrlAndParams {
  url: string;
  params: KeyValueRow[];
}

/** The URL text was committed: its query replaces the enabled rows; disabled rows survive only while there is a query. */
export function commitUrlText(url: string, oldParams: readonly KeyValueRow[]): UrlAndParams {
  if (!url.includes('?')) return { url, params: [] };
  return { url, params: [...parseQuery(url), ...oldParams.filter((row) => !row.enabled)] };
}

/** The rows were edited: the URL's query is rewritten from the enabled rows, unencoded. */
export function commitParamRows(oldUrl: string, params: KeyValueRow[]): UrlAndParams {
  const question = oldUrl.indexOf('?');
  const base = question < 0 ? oldUrl : oldUrl.slice(0, question);
  const query = params
    .filter((row) => row.enabled && row.key !== '')
    .map((row) => (row.value === '' ? row.key : `${row.key}=${row.value}`))
    .join('&');
  return { url: query === '' ? base : `${base}?${query}`, params };
}
