// The header and body caches: entries by the browser's request id, each stamped with its time,
// dropped after 2 minutes, at most 1000 kept (the oldest go first).
const MAX_AGE_MS = 120_000;
const MAX_ENTRIES = 1000;

export class RequestCache<T> {
  // A Map iterates in insertion order, so its first entries are the oldest.
  private readonly entries = new Map<string, { value: T; at: number }>();

  put(requestId: string, value: T, now: number): void {
    for (const [id, entry] of this.entries) {
      if (entry.at >= now - MAX_AGE_MS) break;
      this.entries.delete(id);
    }
    while (this.entries.size >= MAX_ENTRIES) this.entries.delete(this.entries.keys().next().value!);
    this.entries.delete(requestId);
    this.entries.set(requestId, { value, at: now });
  }

  take(requestId: string): T | undefined {
    const entry = this.entries.get(requestId);
    this.entries.delete(requestId);
    return entry?.value;
  }

  drop(requestId: string): void {
    this.entries.delete(requestId);
  }

  clear(): void {
    this.entries.clear();
  }

  get size(): number {
    return this.entries.size;
  }
}
