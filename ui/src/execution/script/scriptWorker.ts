// One post-request script per worker: the page starts a worker, sends one EngineInput, takes the
// EngineOutput and terminates it, so nothing a script does outlives its run.
import releaseSync from '@jitl/quickjs-wasmfile-release-sync';
import { newQuickJSWASMModuleFromVariant } from 'quickjs-emscripten-core';
import { runInQuickJS, type EngineInput } from './engine';

self.onmessage = async (event: MessageEvent<EngineInput>) => {
  // Only the release build of the engine is loaded, so only its WebAssembly file is bundled.
  const quickjs = await newQuickJSWASMModuleFromVariant(releaseSync);
  self.postMessage(runInQuickJS(quickjs, event.data));
};
