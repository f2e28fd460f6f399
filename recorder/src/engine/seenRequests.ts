// Requests the pages reported as started with fetch or XMLHttpRequest, kept 15 seconds: the
// browser reports some of them with the type "other".
const KEEP_MS = 15_000;

interface SeenRequest {
  url: string;
  method: string;
  tabId: number;
  at: number;
}

export class SeenRequests {
  private entries: SeenRequest[] = [];

  note(url: string, method: string, tabId: number, now: number): void {
    this.forgetOlderThan(now - KEEP_MS);
    this.entries.push({ url, method: method.toUpperCase(), tabId, at: now });
  }

  reported(url: string, method: string, tabId: number, now: number): boolean {
    this.forgetOlderThan(now - KEEP_MS);
    return this.entries.some(
      (entry) =>
        entry.url === url &&
        (!entry.method || entry.method === method.toUpperCase()) &&
        (entry.tabId < 0 || tabId < 0 || entry.tabId === tabId),
    );
  }

  private forgetOlderThan(limit: number): void {
    const firstKept = this.entries.findIndex((entry) => entry.at >= limit);
    this.entries = firstKept < 0 ? [] : this.entries.slice(firstKept);
  }
}
