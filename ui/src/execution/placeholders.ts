/** A `{{name}}` placeholder: names use letters, digits, "_" and "." only — no spaces, no empty name. */
const PLACEHOLDER = /\{\{([A-Za-z0-9_.]+)\}\}/g;

export type Segment = { kind: 'text'; value: string } | { kind: 'placeholder'; raw: string; name: string };

/** Splits text into plain runs and placeholders, in order; empty text runs are left out. */
export function tokenise(text: string): Segment[] {
  const segments: Segment[] = [];
  let last = 0;
  for (const match of text.matchAll(PLACEHOLDER)) {
    const start = match.index;
    if (start > last) segments.push({ kind: 'text', value: text.slice(last, start) });
    segments.push({ kind: 'placeholder', raw: match[0], name: match[1] });
    last = start + match[0].length;
  }
  if (last < text.length) segments.push({ kind: 'text', value: text.slice(last) });
  return segments;
}

/**
 * Replaces the placeholders whose names are known, in one left-to-right pass, so inserted values
 * are never scanned again and unknown placeholders stay as written.
 */
export function substituteWith(varMap: ReadonlyMap<string, string>, text: string): string {
  if (text === '') return text;
  // A replacer function keeps "$&"-style sequences in values literal.
  return text.replace(PLACEHOLDER, (raw, name: string) => (varMap.has(name) ? varMap.get(name)! : raw));
}
