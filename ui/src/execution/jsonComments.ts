/**
 * Removes // and /* *\/ comments outside string literals; everything else, including white space
 * and trailing commas, stays. Single quotes do not start strings.
 */
export function stripJsonComments(text: string): string {
  let out = '';
  let i = 0;
  while (i < text.length) {
    const char = text[i];
    if (char === '"') {
      let end = i + 1;
      while (end < text.length && text[end] !== '"') end += text[end] === '\\' ? 2 : 1;
      out += text.slice(i, end + 1);
      i = end + 1;
    } else if (char === '/' && text[i + 1] === '/') {
      const lineEnd = text.indexOf('\n', i);
      i = lineEnd < 0 ? text.length : lineEnd;
    } else if (char === '/' && text[i + 1] === '*') {
      const blockEnd = text.indexOf('*/', i + 2);
      i = blockEnd < 0 ? text.length : blockEnd + 2;
    } else {
      out += char;
      i += 1;
    }
  }
  return out;
}
