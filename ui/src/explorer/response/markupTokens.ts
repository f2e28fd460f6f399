/** Where a row starts inside markup: the lexer carries this from row to row. */
export type MarkupState = 'text' | 'tagName' | 'tag' | 'comment' | 'cdata' | 'doubleQuoted' | 'singleQuoted';

export type MarkupKind = 'plain' | 'tag' | 'attrName' | 'attrValue' | 'comment' | 'punct';

export interface MarkupToken {
  kind: MarkupKind;
  text: string;
}

const NAME = /[^\s=>/?"']+/y;
const SPACE = /\s+/y;

/** End of the sticky pattern's match at `at`, never past `to`; `at` itself when it does not match. */
function matchEnd(pattern: RegExp, text: string, at: number, to: number): number {
  pattern.lastIndex = at;
  return pattern.test(text) ? Math.min(pattern.lastIndex, to) : at;
}

/**
 * Lexes text[from, to) starting in `state`. With `emit` false it only follows the state, which
 * is how the rows above the visible ones are passed over without building their tokens.
 */
export function lexMarkup(
  text: string,
  from: number,
  to: number,
  state: MarkupState,
  emit = true,
): { tokens: MarkupToken[]; state: MarkupState } {
  const tokens: MarkupToken[] = [];
  let at = from;
  const take = (kind: MarkupKind, end: number) => {
    if (end <= at) return;
    if (emit) tokens.push({ kind, text: text.slice(at, end) });
    at = end;
  };
  // a closing sequence may have begun at the end of the row before
  const closeAt = (closer: string) => {
    const searchFrom = at === from ? Math.max(0, from - closer.length + 1) : at;
    const found = text.indexOf(closer, searchFrom);
    return found < 0 ? -1 : found + closer.length;
  };
  while (at < to) {
    switch (state) {
      case 'text': {
        const open = text.indexOf('<', at);
        take('plain', open < 0 || open >= to ? to : open);
        if (at >= to) break;
        if (text.startsWith('<!--', at)) state = 'comment';
        else if (text.startsWith('<![CDATA[', at)) {
          take('punct', Math.min(at + 9, to));
          state = 'cdata';
        } else {
          const marker = text[at + 1];
          take('punct', Math.min(at + (marker === '/' || marker === '?' || marker === '!' ? 2 : 1), to));
          state = 'tagName';
        }
        break;
      }
      case 'comment':
      case 'cdata': {
        const end = closeAt(state === 'comment' ? '-->' : ']]>');
        const kind = state === 'comment' ? 'comment' : 'plain';
        if (end < 0 || end > to) take(kind, to);
        else {
          take(kind, end);
          state = 'text';
        }
        break;
      }
      case 'tagName':
        take('tag', matchEnd(NAME, text, at, to));
        state = 'tag';
        break;
      case 'tag': {
        const char = text[at];
        if (char === '>') {
          take('punct', at + 1);
          state = 'text';
        } else if ((char === '/' || char === '?') && text[at + 1] === '>') {
          take('punct', Math.min(at + 2, to));
          state = 'text';
        } else if (char === '"' || char === "'") {
          const close = text.indexOf(char, at + 1);
          if (close < 0 || close >= to) {
            take('attrValue', to);
            state = char === '"' ? 'doubleQuoted' : 'singleQuoted';
          } else take('attrValue', close + 1);
        } else if (char === '=' || char === '/' || char === '?') take('punct', at + 1);
        else {
          const spaceEnd = matchEnd(SPACE, text, at, to);
          if (spaceEnd > at) take('plain', spaceEnd);
          else take('attrName', matchEnd(NAME, text, at, to));
        }
        break;
      }
      case 'doubleQuoted':
      case 'singleQuoted': {
        const close = text.indexOf(state === 'doubleQuoted' ? '"' : "'", at);
        if (close < 0 || close >= to) take('attrValue', to);
        else {
          take('attrValue', close + 1);
          state = 'tag';
        }
        break;
      }
    }
  }
  return { tokens, state };
}

/**
 * The lexer state at the start of each row, worked out on demand and remembered, so showing the
 * top of a large body costs only the rows above what is on screen.
 */
export function markupRowStates(
  text: string,
  rows: { starts: Uint32Array; ends: Uint32Array },
): (row: number) => MarkupState {
  const states: MarkupState[] = ['text'];
  return (row) => {
    while (states.length <= row) {
      const before = states.length - 1;
      states.push(lexMarkup(text, rows.starts[before], rows.ends[before], states[before], false).state);
    }
    return states[row];
  };
}
