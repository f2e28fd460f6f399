// The records of the running or stopped recording, with the caches that feed them. Each record
// is written to extension storage as it is captured, because the browser stops an idle service
// worker (and its memory) after about 30 seconds; a new worker restores them.
import { coalesced } from './coalesce';
import type { RecordedBody, RecordedHeader, RecordedRequest } from './records';
import { RequestCache } from './requestCache';
import { SeenRequests } from './seenRequests';
import type { RecorderSettings } from './settings';

const RECORD_PREFIX = 'record:';
const recordKey = (index: number) => `${RECORD_PREFIX}${String(index).padStart(7, '0')}`;

export class RecordingSession {
  records: RecordedRequest[] = [];
  startedAt = 0;
  readonly headers = new RequestCache<RecordedHeader[]>();
  readonly bodies = new RequestCache<RecordedBody>();
  readonly seen = new SeenRequests();

  // Records not yet written, with the settings to store alongside; written in one go per write,
  // so a burst of requests does not queue one storage write each.
  private unwritten: Record<string, unknown> = {};
  private readonly write = coalesced(async () => {
    const items = this.unwritten;
    this.unwritten = {};
    if (Object.keys(items).length > 0) await chrome.storage.local.set(items);
  });

  /** Appends a record; the count and the last URL are stored in the same write. */
  async append(record: RecordedRequest, patch: Partial<RecorderSettings> = {}): Promise<void> {
    const index = this.records.length;
    this.records.push(record);
    Object.assign(this.unwritten, { [recordKey(index)]: record }, patch);
    await this.write();
  }

  /** Forgets the records, here and in storage. */
  async clear(): Promise<void> {
    this.unwritten = {};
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
