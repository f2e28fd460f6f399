// The recording state machine: start, stop and keep, stop and upload, discard, export; and the
// capture of completed requests into the running recording.
import { checkToken, loadProfile } from './account';
import { callApi } from './apiClient';
import { applyBadge } from './badge';
import { coalesced } from './coalesce';
import { passesFilters, type ObservedRequest } from './captureFilter';
import { limitReached, startingRecordLimit } from './limits';
import { dataUrl, exportFile, recordOf, recordingUpload, type CompletedRequest } from './records';
import { defaultRecordingName } from './recordingName';
import { RecordingSession } from './recordingSession';
import { mergeSettings, type RecorderSettings, type SaveReason } from './settings';
import { readSettings, writeSettings } from './storage';
import { chooseTab } from './tabs';

const STOPPED_RESULTS: Record<string, string> = {
  max_records_reached:
    'Maximum records reached. Recording stopped. Save the captured records or discard them.',
  max_session_minutes_reached:
    'Maximum session time reached. Recording stopped. Save the captured records or discard them.',
};

export class Recorder {
  readonly session = new RecordingSession();
  /** The settings as last read or changed; the request listeners read them without waiting. */
  settings: RecorderSettings = mergeSettings({});

  constructor(private readonly now: () => number = Date.now) {}

  refreshBadge = coalesced(async () => {
    this.settings = await readSettings();
    await applyBadge(this.settings);
  });

  /** Loads the settings and takes back the records an earlier worker kept. */
  async restore(): Promise<void> {
    this.settings = await readSettings();
    const found = await this.session.restore(this.settings.recordingStartedAt);
    if (found < this.settings.recordedCount) {
      await writeSettings({
        recordedCount: found,
        lastSendResult: `Only ${found} of ${this.settings.recordedCount} captured records could be restored.`,
      });
    }
  }

  async start() {
    const check = await checkToken();
    if (!check.ok) return check;
    const loaded = await loadProfile(this.refreshBadge);
    if (!loaded.ok) return loaded;
    const settings = await readSettings();
    const tab = await chooseTab();
    const now = this.now();
    const sessionId = `rec_${now}`;
    const recordLimit = startingRecordLimit(settings.recordLimit, settings.profile);
    await this.session.clear();
    this.session.startedAt = now;
    await writeSettings({
      isRecording: true,
      currentRecordingTabId: tab.id,
      recordingSessionId: sessionId,
      recordedCount: 0,
      lastRecordedUrl: '',
      lastSendResult: '',
      pendingSaveReason: '',
      hostFilter: (settings.hostFilter || tab.host).trim(),
      activeTabTitle: tab.title,
      activeTabHost: tab.host,
      collectionName: defaultRecordingName(tab.title, tab.host, new Date(now)),
      recordLimit,
      requestCaptureMode: settings.requestCaptureMode || 'xhr_fetch',
      recordingStartedAt: now,
    });
    await this.refreshBadge();
    return { ok: true, session_id: sessionId, tab_id: tab.id };
  }

  async stopKeep(reason: SaveReason = 'auto_stop') {
    const recorded = this.session.records.length;
    // The kept records are in storage before the stop is reported.
    await this.session.flush();
    await writeSettings({
      isRecording: false,
      currentRecordingTabId: null,
      recordedCount: recorded,
      pendingSaveReason: reason,
      lastSendResult:
        STOPPED_RESULTS[reason] ?? 'Recording stopped. Save the captured records or discard them.',
    });
    await this.refreshBadge();
    if (reason === 'max_records_reached') {
      // Shows the save dialog at once where the browser allows it; otherwise at the next opening.
      await chrome.action.openPopup?.().catch(() => undefined);
    }
    return { ok: true, stopped: true, reason, recorded };
  }

  async stopAndUpload(reason = 'manual_stop') {
    await writeSettings({ isRecording: false, currentRecordingTabId: null });
    await this.refreshBadge();
    return this.upload(reason);
  }

  private async upload(reason: string) {
    const check = await checkToken();
    if (!check.ok) return check;
    const settings = await readSettings();
    const records = [...this.session.records];
    if (records.length === 0) {
      await writeSettings({
        lastSendResult: 'No requests were captured, so nothing was saved.',
        recordedCount: 0,
        lastRecordedUrl: '',
      });
      return { ok: true, sent: 0 };
    }
    const upload = recordingUpload(settings, records, reason, this.session.startedAt, this.now());
    let response: unknown;
    try {
      response = await callApi({
        baseUrl: settings.corvaneApiBaseUrl,
        path: '/send_record',
        method: 'POST',
        token: settings.token,
        body: upload,
      });
    } catch (error) {
      const message = error instanceof Error ? error.message : String(error);
      await writeSettings({ lastSendResult: `Send failed: ${message}`, recordedCount: records.length });
      return { ok: false, error: message };
    }
    await this.session.clear();
    const message = `Saved successfully: ${records.length} records`;
    await writeSettings({
      lastSendResult: message,
      pendingSaveReason: '',
      recordedCount: 0,
      lastRecordedUrl: '',
    });
    await this.refreshBadge();
    return { ok: true, sent: records.length, response, message };
  }

  async discard() {
    await this.session.clear();
    await writeSettings({
      isRecording: false,
      currentRecordingTabId: null,
      recordedCount: 0,
      lastRecordedUrl: '',
      lastSendResult: 'Discarded',
      pendingSaveReason: '',
    });
    await this.refreshBadge();
    return { ok: true };
  }

  async exportJson() {
    const settings = await readSettings();
    const file = exportFile(settings, this.session.records, this.now());
    await chrome.downloads.download({ url: dataUrl(file), filename: file.filename, saveAs: true });
    return { ok: true };
  }

  preview() {
    return { ok: true, records: [...this.session.records] };
  }

  /** The reason the recording must stop before taking this request, or null. */
  private limit(): SaveReason | null {
    return limitReached({
      recorded: this.session.records.length,
      recordLimit: this.settings.recordLimit,
      profile: this.settings.profile,
      startedAt: this.session.startedAt || this.settings.recordingStartedAt,
      now: this.now(),
    });
  }

  passes(request: ObservedRequest): boolean {
    return passesFilters(request, this.settings, this.session.seen, this.now());
  }

  /** Filters and limits; a reached limit stops the recording. */
  admits(request: ObservedRequest): boolean {
    if (!this.passes(request)) return false;
    const reason = this.limit();
    if (reason) {
      this.settings = { ...this.settings, isRecording: false };
      void this.stopKeep(reason);
      return false;
    }
    return true;
  }

  async complete(request: CompletedRequest): Promise<void> {
    const headers = this.session.headers.take(request.requestId);
    const body = this.session.bodies.take(request.requestId);
    if (!this.admits(request)) return;
    const record = recordOf(request, this.settings.recordingSessionId, headers, body);
    // The title follows through the storage change of the count.
    this.session.append(record, {
      recordedCount: this.session.records.length + 1,
      lastRecordedUrl: record.url,
    });
    if (this.limit() === 'max_records_reached') {
      this.settings = { ...this.settings, isRecording: false };
      await this.stopKeep('max_records_reached');
    }
  }
}
