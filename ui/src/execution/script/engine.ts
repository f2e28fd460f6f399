import type { QuickJSContext, QuickJSHandle, QuickJSWASMModule } from 'quickjs-emscripten-core';
import type { ScriptLogEntry } from '../../workspace/records';
import { PRELUDE } from './prelude';

/** What the script sees, as plain data: the sandbox gets a JSON copy of it. */
export interface ScriptData {
  response: {
    status: number;
    statusText: string;
    body: string;
    headers: Record<string, string>;
    duration: number;
  };
  environment: { name: string; values: [string, string][] };
}

export interface EngineInput {
  script: string;
  data: ScriptData;
  timeLimitMs: number;
  memoryLimitBytes: number;
}

export interface EngineOutput {
  entries: ScriptLogEntry[];
  /** Variable writes in the order first made; null when the script failed and they are discarded. */
  writes: [string, string][] | null;
  /** The failure's text for the developer log, or null when the script completed. */
  failure: string | null;
}

export const DEFAULT_MEMORY_LIMIT_BYTES = 64 * 1024 * 1024;
const STACK_LIMIT_BYTES = 512 * 1024;
// Time the report itself may take once a runaway script has been stopped.
const REPORT_GRACE_MS = 1000;

const stamp = (level: ScriptLogEntry['level'], message: string): ScriptLogEntry => ({
  level,
  message,
  timestamp: new Date().toISOString(),
});

export const timeLimitMessage = (limitMs: number): string =>
  `Script stopped: it ran longer than the ${limitMs / 1000}s limit`;

function errorMessage(context: QuickJSContext, handle: QuickJSHandle): string {
  const dumped: unknown = context.dump(handle);
  handle.dispose();
  if (dumped && typeof dumped === 'object' && 'message' in dumped)
    return String((dumped as { message: unknown }).message);
  return String(dumped);
}

interface Report {
  done: boolean;
  failed: string | null;
  entries: ScriptLogEntry[];
  writes: [string, string][];
}

/**
 * Runs one post-request script in a fresh QuickJS runtime bounded in time and memory. The
 * context has only the language's built-ins: no network, storage, timers or host objects.
 * Meant to be called once per module instance (see the end).
 */
export function runInQuickJS(quickjs: QuickJSWASMModule, input: EngineInput): EngineOutput {
  const runtime = quickjs.newRuntime();
  runtime.setMemoryLimit(input.memoryLimitBytes);
  runtime.setMaxStackSize(STACK_LIMIT_BYTES);
  let deadline = Date.now() + input.timeLimitMs;
  let timedOut = false;
  runtime.setInterruptHandler(() => {
    if (Date.now() <= deadline) return false;
    timedOut = true;
    return true;
  });
  const context = runtime.newContext();
  let stopped: string | null = null;
  try {
    context.unwrapResult(context.evalCode(PRELUDE)).dispose();
    const open = context.getProp(context.global, '__corvaneOpen');
    const inputText = context.newString(JSON.stringify(input.data));
    const session = context.unwrapResult(context.callFunction(open, context.undefined, inputText));
    open.dispose();
    inputText.dispose();

    const start = context.getProp(session, 'start');
    const scriptText = context.newString(input.script);
    const started = context.callFunction(start, session, scriptText);
    start.dispose();
    scriptText.dispose();
    if (started.error) stopped = errorMessage(context, started.error);
    else started.value.dispose();
    while (stopped === null && runtime.hasPendingJob()) {
      const jobs = runtime.executePendingJobs();
      if (jobs.error) stopped = errorMessage(context, jobs.error);
    }
    if (timedOut) stopped = timeLimitMessage(input.timeLimitMs);

    // Let the report be written even after the script hit a limit.
    deadline = Date.now() + REPORT_GRACE_MS;
    runtime.setMemoryLimit(-1);
    const collect = context.getProp(session, 'collect');
    const collected = context.callFunction(collect, session);
    collect.dispose();
    const report = JSON.parse(context.getString(context.unwrapResult(collected))) as Report;
    return finalise(report, stopped);
  } catch (error) {
    const message =
      stopped ??
      (timedOut
        ? timeLimitMessage(input.timeLimitMs)
        : error instanceof Error
          ? error.message
          : String(error));
    return { entries: [stamp('error', message)], writes: null, failure: message };
  }
  // The runtime is not freed: one stopped mid-run (time, memory or stack limit) may still hold
  // objects and then aborts on release. Each run has a module of its own in a worker of its own,
  // and both are discarded after the run.
}

function finalise(report: Report, stopped: string | null): EngineOutput {
  if (stopped !== null)
    return { entries: [...report.entries, stamp('error', stopped)], writes: null, failure: stopped };
  if (report.failed !== null) return { entries: report.entries, writes: null, failure: report.failed };
  if (!report.done) {
    const message = 'The script returned a promise that never settled';
    return { entries: [...report.entries, stamp('error', message)], writes: null, failure: message };
  }
  return { entries: report.entries, writes: report.writes, failure: null };
}
