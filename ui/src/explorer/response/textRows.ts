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
  /** The line (from 0) each row belongs to. */
  lines: Uint32Array;
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

/** Rows the text will have: one per line, more for lines longer than `rowChars`. */
function countRows(text: string, rowChars: number): number {
  let count = 0;
  let lineStart = 0;
  for (;;) {
    const found = text.indexOf('\n', lineStart);
    const lineEnd = found < 0 ? text.length : found;
    // A surrogate pair kept whole can shorten a row; the fill below stops at the count it needs.
    count += Math.max(1, Math.ceil((lineEnd - lineStart) / (rowChars - 1)));
    if (found < 0) return count;
    lineStart = found + 1;
  }
}

/**
 * Counted first, then filled into typed arrays of that size: a body of many megabytes has
 * millions of rows, and growing arrays row by row costs more than the second pass.
 */
export function textRows(text: string, rowChars = ROW_CHARS): TextRows {
  const capacity = countRows(text, rowChars);
  const starts = new Uint32Array(capacity);
  const ends = new Uint32Array(capacity);
  const lines = new Uint32Array(capacity);
  let count = 0;
  const push = (start: number, end: number, line: number) => {
    starts[count] = start;
    ends[count] = end;
    lines[count] = line;
    count += 1;
  };
  let lineStart = 0;
  let line = 0;
  for (;;) {
    const found = text.indexOf('\n', lineStart);
    const lineEnd = found < 0 ? text.length : found;
    let start = lineStart;
    while (lineEnd - start > rowChars) {
      let end = start + rowChars;
      // never split a surrogate pair across two rows
      if (isHighSurrogate(text.charCodeAt(end - 1))) end -= 1;
      push(start, end, line);
      start = end;
    }
    push(
      start,
      lineEnd > 0 && text.charCodeAt(lineEnd - 1) === 13 ? Math.max(start, lineEnd - 1) : lineEnd,
      line,
    );
    if (found < 0) break;
    lineStart = found + 1;
    line += 1;
  }
  return {
    count,
    starts: starts.subarray(0, count),
    ends: ends.subarray(0, count),
    lines: lines.subarray(0, count),
  };
}
