/** The characters of a variable name: letters, digits, "_" and "." — no spaces. */
const NAME_CHAR = '[A-Za-z0-9_.]';

/** A `{{name}}` placeholder; the name is never empty. */
const PLACEHOLDER = new RegExp(`\\{\\{(${NAME_CHAR}+)\\}\\}`, 'g');

/** "{{" and the name typed so far, at the very end of the text before the caret. */
const UNFINISHED = new RegExp(`\\{\\{(${NAME_CHAR}*)$`);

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

/** The name typed after an unclosed "{{" that ends the text, and where that "{{" starts; null when none. */
export function unfinishedToken(textBeforeCaret: string): { start: number; typed: string } | null {
  const match = UNFINISHED.exec(textBeforeCaret);
  return match ? { start: match.index, typed: match[1] } : null;
}

/** Replaces only whole placeholders of exactly this name, so renaming `id` leaves `{{idx}}` alone. */
export function renamePlaceholder(text: string, from: string, to: string): string {
  return tokenise(text)
    .map((segment) =>
      segment.kind === 'placeholder' && segment.name === from
        ? `{{${to}}}`
        : segment.kind === 'text'
          ? segment.value
          : segment.raw,
    )
    .join('');
}
