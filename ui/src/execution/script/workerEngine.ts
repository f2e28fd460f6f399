import type { EngineInput, EngineOutput } from './engine';
import { timeLimitMessage } from './engine';
import { timerDelay } from '../timerDelay';

// The engine stops a runaway script itself; this covers work it cannot interrupt (a single huge
// built-in call) and start-up, after which the worker is simply terminated.
const HARD_STOP_GRACE_MS = 3000;

const failed = (message: string): EngineOutput => ({
  entries: [{ level: 'error', message, timestamp: new Date().toISOString() }],
  writes: null,
  failure: message,
});

const startWorker = () => new Worker(new URL('./scriptWorker.ts', import.meta.url), { type: 'module' });

// A fresh worker kept ready for the next script, so its engine has loaded by the time one runs.
let spare: Worker | null = null;

/** Starts the worker for the next script ahead of time; the explorer calls it when it opens. */
export function warmUpScriptRuntime(): void {
  spare ??= startWorker();
}

/** Runs the script in a fresh Web Worker, so the page never waits on it. */
export function runInWorker(input: EngineInput): Promise<EngineOutput> {
  return new Promise((resolve) => {
    const worker = spare ?? startWorker();
    spare = null;
    const finish = (output: EngineOutput) => {
      clearTimeout(hardStop);
      worker.terminate();
      warmUpScriptRuntime();
      resolve(output);
    };
    const hardStop = setTimeout(
      () => finish(failed(timeLimitMessage(input.timeLimitMs))),
      timerDelay(input.timeLimitMs + HARD_STOP_GRACE_MS),
    );
    worker.onmessage = (event: MessageEvent<EngineOutput>) => finish(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      finish(failed(event.message || 'The script runtime failed to start'));
    };
    worker.postMessage(input);
  });
}
