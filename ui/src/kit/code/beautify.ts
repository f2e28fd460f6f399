import { jsonrepair } from 'jsonrepair';
import { scanJsonText } from '../../lib/jsonText';
import { tokenise } from '../../lib/placeholders';
import { jsonErrorOffset } from './jsonCheck';

export type BeautifyOutcome = 'fixed' | 'valid' | 'unfixable';

const FIRST_MASK = 9990000;

/**
 * Repairs almost-JSON (comments, quotes, trailing commas, missing brackets…) and lays it out with
 * two-space indentation, keeping `{{name}}` placeholders where they were. Numbers, strings and
 * literals are copied as written, never parsed and printed again, so 1.0, 1e5, -0 and integers
 * beyond 2^53 survive; when the repair would change any number, nothing changes ("unfixable").
 */
export function beautifyJson(content: string): { text: string; outcome: BeautifyOutcome } {
  const unfixable = { text: content, outcome: 'unfixable' as const };
  const masks = new Map<string, string>();
  let next = FIRST_MASK;
  const masked = tokenise(content)
    .map((segment) => {
      if (segment.kind === 'text') return segment.value;
      while (content.includes(String(next))) next += 1;
      const mask = String(next++);
      masks.set(mask, segment.raw);
      return mask;
    })
    .join('');

  let repaired: string;
  try {
    repaired = jsonrepair(masked);
  } catch {
    return unfixable;
  }
  if (jsonErrorOffset(repaired) !== null) return unfixable;
  const { text: laidOut, numbers } = layOut(repaired);
  if (!sameList(numbers, numbersWritten(masked))) return unfixable;
  if ([...masks.keys()].some((mask) => occurrences(laidOut, mask) !== 1)) return unfixable;

  let text = laidOut;
  for (const mask of [...masks.keys()].sort((a, b) => b.length - a.length))
    text = text.replace(mask, () => masks.get(mask)!);
  return { text, outcome: text === content ? 'valid' : 'fixed' };
}

/** Number-like words outside strings and comments of almost-JSON, in order, as written. */
function numbersWritten(text: string): string[] {
  const numbers: string[] = [];
  scanJsonText(
    text,
    (region, start, end) => {
      if (region === 'code')
        for (const [word] of text.slice(start, end).matchAll(NUMBER_WORD)) numbers.push(word);
    },
    { singleQuotes: true },
  );
  return numbers;
}

/** A run that starts like a number and is not the tail of a name (so `a1` is no number). */
const NUMBER_WORD = /(?<![\w$.])[-+]?\.?\d[\w.+-]*/g;

/** Valid JSON laid out as JSON.stringify(…, null, 2) does, with its number words collected. */
function layOut(json: string): { text: string; numbers: string[] } {
  const out: string[] = [];
  const numbers: string[] = [];
  let depth = 0;
  const newLine = () => '\n' + '  '.repeat(depth);
  let i = 0;
  while (i < json.length) {
    const char = json[i];
    if (char === ' ' || char === '\t' || char === '\n' || char === '\r') {
      i += 1;
    } else if (char === '"') {
      let end = i + 1;
      while (json[end] !== '"') end += json[end] === '\\' ? 2 : 1;
      out.push(json.slice(i, end + 1));
      i = end + 1;
    } else if (char === '{' || char === '[') {
      let after = i + 1;
      while (/\s/.test(json[after])) after += 1;
      if (json[after] === (char === '{' ? '}' : ']')) {
        out.push(char === '{' ? '{}' : '[]');
        i = after + 1;
      } else {
        depth += 1;
        out.push(char, newLine());
        i += 1;
      }
    } else if (char === '}' || char === ']') {
      depth -= 1;
      out.push(newLine(), char);
      i += 1;
    } else if (char === ',') {
      out.push(',', newLine());
      i += 1;
    } else if (char === ':') {
      out.push(': ');
      i += 1;
    } else {
      let end = i + 1;
      while (end < json.length && !/[\s,:\]}]/.test(json[end])) end += 1;
      const word = json.slice(i, end);
      if (char === '-' || (char >= '0' && char <= '9')) numbers.push(word);
      out.push(word);
      i = end;
    }
  }
  return { text: out.join(''), numbers };
}

function sameList(a: string[], b: string[]): boolean {
  return a.length === b.length && a.every((item, index) => item === b[index]);
}

function occurrences(text: string, part: string): number {
  let count = 0;
  for (let at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.length)) count += 1;
  return count;
}
