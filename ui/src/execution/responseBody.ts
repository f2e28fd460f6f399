/** Lower-case names in ascending order; repeats joined by ", ", except set-cookie, where the last one stays. */
export function captureHeaders(headers: Iterable<[string, string]>): Record<string, string> {
  const collected = new Map<string, string>();
  for (const [rawName, value] of headers) {
    const name = rawName.toLowerCase();
    const earlier = collected.get(name);
    collected.set(name, earlier === undefined || name === 'set-cookie' ? value : `${earlier}, ${value}`);
  }
  const sorted: Record<string, string> = {};
  for (const name of [...collected.keys()].sort()) sorted[name] = collected.get(name)!;
  return sorted;
}

const decoder = new TextDecoder('utf-8');

/** UTF-8 whatever the declared charset; bad sequences become U+FFFD and a leading BOM is dropped. */
export const decodeBody = (bytes: Uint8Array): string => decoder.decode(bytes);

/** Bytes of the UTF-8 encoding, counted without building it (bodies can be large). */
export function utf8Length(text: string): number {
  let length = text.length;
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code < 0x80) continue;
    if (code < 0x800) length += 1;
    else if (
      code >= 0xd800 &&
      code <= 0xdbff &&
      i + 1 < text.length &&
      (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00
    ) {
      // a surrogate pair: 2 code units become 4 bytes
      length += 2;
      i += 1;
    } else length += 2;
  }
  return length;
}

/**
 * Bytes of the decoded text re-encoded as UTF-8. Without a replacement character the decoding
 * was lossless, so that is the received length less a dropped byte-order mark.
 */
export function bodySize(bytes: Uint8Array, text: string): number {
  if (text.includes('\uFFFD')) return utf8Length(text);
  const bom = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf ? 3 : 0;
  return bytes.length - bom;
}

/**
 * Strict JSON shown with two-space indentation; anything that does not parse stays as it came.
 * The engine's serialiser gives exactly the required form: ": " after keys, {} and [] when empty,
 * non-ASCII unescaped and numbers in their shortest double form.
 */
export function prettyPrint(text: string): string {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return text;
  }
  return JSON.stringify(value, null, 2);
}
