// One post-request script per worker: the page starts a worker, sends one EngineInput, takes the
// EngineOutput and terminates it, so nothing a script does outlives its run.
import { newQuickJSWASMModule } from 'quickjs-emscripten';
import { runInQuickJS, type EngineInput } from './engine';

self.onmessage = async (event: MessageEvent<EngineInput>) => {
  const quickjs = await newQuickJSWASMModule();
  self.postMessage(runInQuickJS(quickjs, event.data));
};
