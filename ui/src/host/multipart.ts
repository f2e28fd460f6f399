import { concat } from './bytes';

/** multipart/form-data (RFC 7578) for the native transport, which has no FormData of its own. */
export type MultipartPart = { name: string; value: string } | { name: string; file: Blob; fileName: string };

const utf8 = new TextEncoder();

// Quotes, CR and LF are percent-escaped in names, as browsers do, so a name cannot break the header.
const escapeName = (text: string) => text.replace(/["\r\n]/g, (char) => encodeURIComponent(char));

function randomBoundary(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  return `----CorvaneFormBoundary${Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('')}`;
}

export async function encodeMultipart(
  parts: readonly MultipartPart[],
  boundary = randomBoundary(),
): Promise<{ bytes: Uint8Array<ArrayBuffer>; contentType: string }> {
  const chunks: Uint8Array[] = [];
  for (const part of parts) {
    let head = `--${boundary}\r\nContent-Disposition: form-data; name="${escapeName(part.name)}"`;
    if ('file' in part) {
      head += `; filename="${escapeName(part.fileName)}"\r\nContent-Type: ${part.file.type || 'application/octet-stream'}\r\n\r\n`;
      chunks.push(utf8.encode(head), new Uint8Array(await part.file.arrayBuffer()), utf8.encode('\r\n'));
    } else {
      chunks.push(utf8.encode(`${head}\r\n\r\n${part.value}\r\n`));
    }
  }
  chunks.push(utf8.encode(`--${boundary}--\r\n`));
  return { bytes: concat(chunks), contentType: `multipart/form-data; boundary=${boundary}` };
}
