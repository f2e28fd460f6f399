import { releaseFocus } from '../lib/releaseFocus';
import type { ApiRequest, ResponseRecord, ScriptLogEntry } from '../workspace/records';
import { assemble, type SendSettings, type Substitute } from './assemble';
import { failureRecord } from './failures';
import { urlRefusal } from './sendableUrl';
import { bodySize, captureHeaders, decodeBody, prettyPrint } from './responseBody';
import { timerDelay } from './timerDelay';
import type { Transport } from './transport';

export type RunScript = (
  script: string,
  response: ResponseRecord,
  environmentId: string | null,
  notify: () => void,
) => Promise<ScriptLogEntry[]>;

/** What a send needs from the rest of the program; the explorer wires the real ones. */
export interface PipelineDeps {
  readState(): { draftRequest: ApiRequest | null; activeEnvironmentId: string | null; isExecuting: boolean };
  setIsExecuting(flag: boolean): void;
  /** Gives the open tab of the request this result (null clears it) and shows it if that request is on show. */
  attachResponse(requestId: string, record: ResponseRecord | null): void;
  /** The substitution in effect for this request now. */
  substitution(request: ApiRequest): Substitute;
  /** The global headers and time-out in effect now. */
  sendSettings(): SendSettings;
  transport(): Transport;
  runScript: RunScript;
  saveResponseLog(requestId: string, record: ResponseRecord): Promise<unknown>;
  /** Called once the history write is done, so the shown history is read again. */
  historyWritten(requestId: string): void;
  /** Called after a script wrote environment variables. */
  environmentsWritten(): void;
}

/** Sends and reads the response; a time-out fires the abort only while waiting for the head. */
async function send(draft: ApiRequest, deps: PipelineDeps): Promise<ResponseRecord> {
  const request = assemble(draft, deps.substitution(draft), deps.sendSettings());
  // Checked here, before either transport, so the browser and the desktop host refuse alike.
  const refusal = urlRefusal(request.url);
  if (refusal !== null) throw new SendFailure(new Error(refusal), null);
  const abort = new AbortController();
  let timedOut = false;
  const timer =
    request.timeout === null
      ? undefined
      : setTimeout(
          () => {
            timedOut = true;
            abort.abort();
          },
          timerDelay(request.timeout * 1000),
        );
  try {
    const started = performance.now();
    const response = await deps.transport()(request.url, {
      method: request.method,
      headers: request.headers,
      body: request.body,
      signal: abort.signal,
    });
    clearTimeout(timer);
    const duration = Math.round(performance.now() - started);
    const headers = captureHeaders(response.headers);
    const bytes = await response.bytes();
    const text = decodeBody(bytes);
    return {
      status: response.status,
      statusText: response.statusText,
      duration,
      headers,
      body: prettyPrint(text),
      size: bodySize(bytes, text),
    };
  } catch (error) {
    throw new SendFailure(error, timedOut ? request.timeout : null);
  } finally {
    clearTimeout(timer);
  }
}

class SendFailure {
  constructor(
    readonly cause: unknown,
    readonly timedOutAfter: number | null,
  ) {}
}

async function withScript(
  draft: ApiRequest,
  record: ResponseRecord,
  environmentId: string | null,
  deps: PipelineDeps,
): Promise<ResponseRecord> {
  if (draft.postScript === '') return record;
  const logs = await deps.runScript(draft.postScript, record, environmentId, deps.environmentsWritten);
  if (logs.length === 0) return record;
  const withLogs = { ...record, logs };
  deps.attachResponse(draft.id, withLogs);
  return withLogs;
}

/** Sends the draft of the active tab once; never raises. A send while another is in flight does nothing. */
export async function execute(deps: PipelineDeps): Promise<void> {
  releaseFocus();
  const { draftRequest: draft, activeEnvironmentId, isExecuting } = deps.readState();
  if (draft === null || isExecuting) return;
  deps.setIsExecuting(true);
  try {
    deps.attachResponse(draft.id, null);
    let record: ResponseRecord;
    try {
      const response = await send(draft, deps);
      deps.attachResponse(draft.id, response);
      record = await withScript(draft, response, activeEnvironmentId, deps);
    } catch (error) {
      const cause = error instanceof SendFailure ? error.cause : error;
      console.error('[API Explorer] Request failed:', cause);
      record = failureRecord(cause, error instanceof SendFailure ? error.timedOutAfter : null);
      deps.attachResponse(draft.id, record);
    }
    void deps
      .saveResponseLog(draft.id, record)
      .then(() => deps.historyWritten(draft.id))
      .catch((error: unknown) => console.error('[API Explorer] History write failed:', error));
  } finally {
    deps.setIsExecuting(false);
  }
}
