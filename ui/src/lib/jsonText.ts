export type JsonRegion = 'code' | 'string' | 'comment';

/**
 * Walks JSON-like text as runs of code, string literals (quotes included) and // or /* *\/
 * comments, in order and without gaps. Only double quotes start strings unless `singleQuotes`
 * is set, for the almost-JSON that repair accepts; an unterminated string or block comment
 * runs to the end.
 */
export function scanJsonText(
  text: string,
  visit: (region: JsonRegion, start: number, end: number) => void,
  { singleQuotes = false } = {},
): void {
  let codeStart = 0;
  let i = 0;
  const flushCode = (end: number) => {
    if (end > codeStart) visit('code', codeStart, end);
  };
  while (i < text.length) {
    const char = text[i];
    let end = -1;
    let region: JsonRegion = 'string';
    if (char === '"' || (singleQuotes && char === "'")) {
      end = i + 1;
      while (end < text.length && text[end] !== char) end += text[end] === '\\' ? 2 : 1;
      end = Math.min(end + 1, text.length);
    } else if (char === '/' && text[i + 1] === '/') {
      region = 'comment';
      const lineEnd = text.indexOf('\n', i);
      end = lineEnd < 0 ? text.length : lineEnd;
    } else if (char === '/' && text[i + 1] === '*') {
      region = 'comment';
      const blockEnd = text.indexOf('*/', i + 2);
      end = blockEnd < 0 ? text.length : blockEnd + 2;
    }
    if (end < 0) {
      i += 1;
      continue;
    }
    flushCode(i);
    visit(region, i, end);
    i = codeStart = end;
  }
  flushCode(text.length);
}

/**
 * Removes // and /* *\/ comments outside string literals; everything else, including white space
 * and trailing commas, stays. Single quotes do not start strings.
 */
export function stripJsonComments(text: string): string {
  const kept: string[] = [];
  scanJsonText(text, (region, start, end) => {
    if (region !== 'comment') kept.push(text.slice(start, end));
  });
  return kept.join('');
}
