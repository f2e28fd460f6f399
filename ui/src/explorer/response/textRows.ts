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

/** Row offsets kept in typed arrays that grow by doubling: a body of many megabytes has millions. */
class RowList {
  count = 0;
  starts = new Uint32Array(1024);
  ends = new Uint32Array(1024);
  lines = new Uint32Array(1024);

  push(start: number, end: number, line: number) {
    if (this.count === this.starts.length) {
      const grown = (array: Uint32Array) => {
        const bigger = new Uint32Array(array.length * 2);
        bigger.set(array);
        return bigger;
      };
      this.starts = grown(this.starts);
      this.ends = grown(this.ends);
      this.lines = grown(this.lines);
    }
    this.starts[this.count] = start;
    this.ends[this.count] = end;
    this.lines[this.count] = line;
    this.count += 1;
  }
}

export function textRows(text: string, rowChars = ROW_CHARS): TextRows {
  const rows = new RowList();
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
      rows.push(start, end, line);
      start = end;
    }
    rows.push(
      start,
      lineEnd > 0 && text.charCodeAt(lineEnd - 1) === 13 ? Math.max(start, lineEnd - 1) : lineEnd,
      line,
    );
    if (found < 0) break;
    lineStart = found + 1;
    line += 1;
  }
  const { count, starts, ends, lines } = rows;
  return {
    count,
    starts: starts.subarray(0, count),
    ends: ends.subarray(0, count),
    lines: lines.subarray(0, count),
  };
}
