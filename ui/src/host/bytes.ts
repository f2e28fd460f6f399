export function concat(chunks: readonly Uint8Array[]): Uint8Array<ArrayBuffer> {
  const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
  let offset = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, offset);
    offset += chunk.length;
  }
  return bytes;
}

/**
 * Gathers a body's chunks. When its size is known up front the chunks are copied into place as
 * they arrive, which spares one more copy of a large body at the end; a body that turns out
 * larger than announced is gathered chunk by chunk from there on.
 */
export class ByteCollector {
  private whole: Uint8Array<ArrayBuffer> | null;
  private readonly chunks: Uint8Array[] = [];
  private size = 0;

  constructor(expectedSize: number) {
    this.whole = expectedSize > 0 ? new Uint8Array(expectedSize) : null;
  }

  add(chunk: Uint8Array): void {
    if (this.whole && this.size + chunk.length <= this.whole.length) {
      this.whole.set(chunk, this.size);
    } else {
      if (this.whole) this.chunks.push(this.whole.subarray(0, this.size));
      this.whole = null;
      this.chunks.push(chunk);
    }
    this.size += chunk.length;
  }

  bytes(): Uint8Array<ArrayBuffer> {
    if (!this.whole) return concat(this.chunks);
    return this.size === this.whole.length ? this.whole : this.whole.slice(0, this.size);
  }
}
