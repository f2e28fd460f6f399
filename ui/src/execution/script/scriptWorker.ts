// One post-request script per worker: the page starts a worker, sends one EngineInput, takes the
// EngineOutput and terminates it, so nothing a script does outlives its run. The engine loads as
// soon as the worker starts, so a worker started ahead of time is ready when a response arrives.
import { runInQuickJS, type EngineInput, type EngineOutput } from './engine';
import { loadQuickJS } from './quickjs';

const engine = loadQuickJS();

self.onmessage = async (event: MessageEvent<EngineInput>) => {
  let output: EngineOutput;
  try {
    output = runInQuickJS(await engine, event.data);
  } catch (error) {
    const message = `The script runtime failed to start: ${error instanceof Error ? error.message : String(error)}`;
    output = {
      entries: [{ level: 'error', message, timestamp: new Date().toISOString() }],
      writes: null,
      failure: message,
    };
  }
  self.postMessage(output);
};
