import { scanJsonText } from '../../lib/jsonText';
import { tokenise } from '../../lib/placeholders';

/**
 * The text the validity check parses: comments become blanks (line breaks kept) and every
 * placeholder outside a string becomes a string of the same length, so every offset in the
 * masked text is the same offset in the user's text.
 */
export function maskForCheck(text: string): string {
  const parts: string[] = [];
  scanJsonText(text, (region, start, end) => {
    const piece = text.slice(start, end);
    if (region === 'comment') parts.push(piece.replace(/[^\n]/g, ' '));
    else if (region === 'string') parts.push(piece);
    else
      for (const segment of tokenise(piece))
        parts.push(segment.kind === 'text' ? segment.value : `"${'_'.repeat(segment.raw.length - 2)}"`);
  });
  return parts.join('');
}

/**
 * Where the JSON text (with comments and placeholders allowed) first goes wrong, as an offset into
 * it; null when it is valid. Blank text counts as valid: a body may be empty.
 */
export function jsonProblemAt(text: string): number | null {
  if (text.trim() === '') return null;
  return jsonErrorOffset(maskForCheck(text));
}

const WHITE_SPACE = /[ \t\n\r]*/y;
// JSON strings may not hold raw control characters.
// eslint-disable-next-line no-control-regex
const STRING = /"(?:[^"\\\u0000-\u001f]|\\(?:["\\/bfnrt]|u[0-9a-fA-F]{4}))*"/y;
const SCALAR = /-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?|true|false|null/y;
const CLOSER = { '{': '}', '[': ']' } as const;

/**
 * Strict JSON: the offset of the first character that cannot continue the text, or null when the
 * whole text is one JSON value. Written out rather than left to JSON.parse because engines differ
 * in whether their messages carry a position (WebKit's do not), and it builds no values.
 */
export function jsonErrorOffset(text: string): number | null {
  let i = 0;
  const open: ('{' | '[')[] = [];
  const skipBlanks = () => {
    WHITE_SPACE.lastIndex = i;
    WHITE_SPACE.test(text);
    i = WHITE_SPACE.lastIndex;
  };
  const take = (pattern: RegExp) => {
    pattern.lastIndex = i;
    if (!pattern.test(text)) return false;
    i = pattern.lastIndex;
    return true;
  };
  let expect: 'value' | 'key' | 'after' = 'value';
  for (;;) {
    skipBlanks();
    const char = text[i];
    if (expect === 'key') {
      if (!take(STRING)) return i;
      skipBlanks();
      if (text[i] !== ':') return i;
      i += 1;
      expect = 'value';
    } else if (expect === 'value') {
      if (char === '{' || char === '[') {
        i += 1;
        skipBlanks();
        if (text[i] === CLOSER[char]) {
          i += 1;
          expect = 'after';
        } else {
          open.push(char);
          expect = char === '{' ? 'key' : 'value';
        }
      } else if (take(STRING) || take(SCALAR)) expect = 'after';
      else return i;
    } else {
      const innermost = open.at(-1);
      if (innermost === undefined) return i === text.length ? null : i;
      if (char === ',') {
        i += 1;
        expect = innermost === '{' ? 'key' : 'value';
      } else if (char === CLOSER[innermost]) {
        i += 1;
        open.pop();
      } else return i;
    }
  }
}
