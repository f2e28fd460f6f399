import type { TextRows } from './textRows';

export type JsonKind = 'plain' | 'key' | 'string' | 'number' | 'bool' | 'null' | 'punct';

export interface JsonToken {
  kind: JsonKind;
  text: string;
}

const NUMBER = /-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?/y;
const WORD = /true|false|null/y;
const SPACE = /\s*/y;

/** End of the string whose contents start at `at`: after its closing quote, or `to` when it runs on. */
function stringEnd(text: string, at: number, to: number): { end: number; closed: boolean } {
  for (let i = at; i < to; i++) {
    const char = text.charCodeAt(i);
    if (char === 92 /* \ */) i += 1;
    else if (char === 34 /* " */) return { end: i + 1, closed: true };
  }
  return { end: to, closed: false };
}

function stickyEnd(pattern: RegExp, text: string, at: number, to: number): number {
  pattern.lastIndex = at;
  return pattern.test(text) ? Math.min(pattern.lastIndex, to) : at;
}

/**
 * Lexes the row text[from, to) of a JSON body laid out as text; `inString` says whether the row
 * continues a string cut at the row before. A string followed by ":" is a key. With `emit` false
 * it only follows the state.
 */
export function lexJsonRow(
  text: string,
  from: number,
  to: number,
  inString: boolean,
  emit = true,
): { tokens: JsonToken[]; inString: boolean } {
  const tokens: JsonToken[] = [];
  let at = from;
  const take = (kind: JsonKind, end: number) => {
    if (end <= at) return;
    if (emit) tokens.push({ kind, text: text.slice(at, end) });
    at = end;
  };
  const stringKind = (end: number): JsonKind =>
    text[stickyEnd(SPACE, text, end, to)] === ':' ? 'key' : 'string';
  if (inString) {
    const { end, closed } = stringEnd(text, at, to);
    take(closed ? stringKind(end) : 'string', end);
    if (!closed) return { tokens, inString: true };
  }
  while (at < to) {
    const char = text[at];
    if (char === '"') {
      const { end, closed } = stringEnd(text, at + 1, to);
      take(closed ? stringKind(end) : 'string', end);
      if (!closed) return { tokens, inString: true };
    } else if ('{}[],:'.includes(char)) take('punct', at + 1);
    else {
      const number = stickyEnd(NUMBER, text, at, to);
      if (number > at) take('number', number);
      else {
        const word = stickyEnd(WORD, text, at, to);
        if (word > at) take(text[at] === 'n' ? 'null' : 'bool', word);
        else take('plain', Math.max(stickyEnd(SPACE, text, at, to), at + 1));
      }
    }
  }
  return { tokens, inString: false };
}

/**
 * Whether each row starts inside a string, worked out on demand and remembered. A line of JSON
 * never starts inside one, so only the rows a long line was cut into are followed, from its
 * first row; the top of a large body costs nothing ahead.
 */
export function jsonRowStates(text: string, rows: TextRows): (row: number) => boolean {
  const known = new Map<number, boolean>();
  const inStringAt = (row: number): boolean => {
    if (row === 0 || rows.lines[row] !== rows.lines[row - 1]) return false;
    let first = row;
    while (first > 0 && rows.lines[first - 1] === rows.lines[row] && !known.has(first)) first -= 1;
    let state = first === row ? known.get(row)! : (known.get(first) ?? false);
    for (let at = first; at < row; at++) {
      state = lexJsonRow(text, rows.starts[at], rows.ends[at], state, false).inString;
      known.set(at + 1, state);
    }
    return state;
  };
  return inStringAt;
}
