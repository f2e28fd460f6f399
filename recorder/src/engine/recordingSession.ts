// The records of the running or stopped recording, with the caches that feed them. The records
// are written to extension storage shortly after they are captured, because the browser stops an
// idle service worker (and its memory) after about 30 seconds; a new worker restores them.
import type { RecordedBody, RecordedHeader, RecordedRequest } from './records';
import { RequestCache } from './requestCache';
import { SeenRequests } from './seenRequests';
import type { RecorderSettings } from './settings';

const RECORD_PREFIX = 'record:';
const recordKey = (index: number) => `${RECORD_PREFIX}${String(index).padStart(7, '0')}`;
// Far below the 30 seconds an idle worker lives, and long enough that a page's burst of
// requests costs one storage write (and one change event in every extension page) instead of
// one per request.
const FLUSH_DELAY_MS = 250;

export class RecordingSession {
  records: RecordedRequest[] = [];
  startedAt = 0;
  readonly headers = new RequestCache<RecordedHeader[]>();
  readonly bodies = new RequestCache<RecordedBody>();
  readonly seen = new SeenRequests();

  // Records not yet written, with the settings to store alongside.
  private unwritten: Record<string, unknown> = {};
  private flushTimer: ReturnType<typeof setTimeout> | null = null;
  // Writes run one after another, so that clearing waits for the one in flight.
  private written: Promise<void> = Promise.resolve();

  /** Appends a record; the count and the last URL are stored in the same write, shortly. */
  append(record: RecordedRequest, patch: Partial<RecorderSettings> = {}): void {
    const index = this.records.length;
    this.records.push(record);
    Object.assign(this.unwritten, { [recordKey(index)]: record }, patch);
    // A failed write shows when a new worker finds fewer records than were counted.
    this.flushTimer ??= setTimeout(() => void this.flush().catch(() => undefined), FLUSH_DELAY_MS);
  }

  /** Writes what is not yet written; resolves when everything appended so far is stored. */
  flush(): Promise<void> {
    if (this.flushTimer) clearTimeout(this.flushTimer);
    this.flushTimer = null;
    const items = this.unwritten;
    this.unwritten = {};
    if (Object.keys(items).length > 0)
      this.written = this.written.catch(() => undefined).then(() => chrome.storage.local.set(items));
    return this.written;
  }

  /** Forgets the records, here and in storage. */
  async clear(): Promise<void> {
    if (this.flushTimer) clearTimeout(this.flushTimer);
    this.flushTimer = null;
    this.unwritten = {};
    await this.written.catch(() => undefined);
    this.records = [];
    this.startedAt = 0;
    this.headers.clear();
    this.bodies.clear();
    const stored = await chrome.storage.local.get(null);
    const keys = Object.keys(stored).filter((key) => key.startsWith(RECORD_PREFIX));
    if (keys.length > 0) await chrome.storage.local.remove(keys);
  }

  /** Takes back what an earlier worker stored; answers how many records were found. */
  async restore(startedAt: number): Promise<number> {
    const stored = await chrome.storage.local.get(null);
    this.records = Object.keys(stored)
      .filter((key) => key.startsWith(RECORD_PREFIX))
      .sort()
      .map((key) => stored[key] as RecordedRequest);
    this.startedAt = startedAt;
    return this.records.length;
  }
}
