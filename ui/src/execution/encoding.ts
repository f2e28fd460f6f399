const utf8 = new TextEncoder();

function percentEncode(text: string, keep: RegExp, spaceAsPlus: boolean): string {
  let out = '';
  for (const char of text) {
    if (keep.test(char)) out += char;
    else if (char === ' ' && spaceAsPlus) out += '+';
    else for (const byte of utf8.encode(char)) out += `%${byte.toString(16).toUpperCase().padStart(2, '0')}`;
  }
  return out;
}

/** application/x-www-form-urlencoded, as query strings are sent. */
export const formUrlEncode = (text: string): string => percentEncode(text, /^[A-Za-z0-9*\-._]$/, true);

/** The URI-component encoding (a space becomes %20), as wget form bodies are written. */
export const componentEncode = (text: string): string =>
  percentEncode(text, /^[A-Za-z0-9\-_.!~*'()]$/, false);
