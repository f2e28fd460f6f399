/**
 * Longest row drawn as one element. A minified body is one line of many megabytes; cutting it
 * into rows keeps every drawn element small, and with wrapping on the cut looks like a wrap.
 */
export const ROW_CHARS = 2000;

/** The text's rows as [start, end) offsets: its lines without the line break, long lines cut up. */
export interface TextRows {
  count: number;
  starts: Uint32Array;
  ends: Uint32Array;
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

export function textRows(text: string, rowChars = ROW_CHARS): TextRows {
  const starts: number[] = [];
  const ends: number[] = [];
  let lineStart = 0;
  for (;;) {
    const found = text.indexOf('\n', lineStart);
    const lineEnd = found < 0 ? text.length : found;
    let start = lineStart;
    while (lineEnd - start > rowChars) {
      let end = start + rowChars;
      // never split a surrogate pair across two rows
      if (isHighSurrogate(text.charCodeAt(end - 1))) end -= 1;
      starts.push(start);
      ends.push(end);
      start = end;
    }
    starts.push(start);
    ends.push(lineEnd > 0 && text.charCodeAt(lineEnd - 1) === 13 ? Math.max(start, lineEnd - 1) : lineEnd);
    if (found < 0) break;
    lineStart = found + 1;
  }
  return { count: starts.length, starts: Uint32Array.from(starts), ends: Uint32Array.from(ends) };
}
