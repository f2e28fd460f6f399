// Request execution's public face: variables, assembly, the send pipeline, scripts and export.
export { tokenise, type Segment } from './placeholders';
export {
  buildVarMap,
  listVariables,
  createSubstitution,
  sourcesFor,
  activeRows,
  type SubstitutionContext,
  type VariableSources,
} from './variables';
export { useGlobalVariables, type GlobalVariableStore } from './globalVariables';
export {
  readGlobalHeaders,
  writeGlobalHeaders,
  readGlobalTimeout,
  writeGlobalTimeout,
  readScriptTimeLimit,
  DEFAULT_TIMEOUT_SECONDS,
  GLOBAL_VARIABLES_KEY,
  GLOBAL_HEADERS_KEY,
  GLOBAL_TIMEOUT_KEY,
  SCRIPT_TIME_LIMIT_KEY,
  ACTIVE_ENVIRONMENT_KEY,
} from './localSettings';
export { restoreActiveEnvironment, chooseEnvironment } from './activeEnvironment';
export { buildUrl, assemble, effectiveTimeout, type AssembledRequest, type Substitute } from './assemble';
export { stripJsonComments } from './jsonComments';
export { execute, type PipelineDeps } from './execute';
export { CORS_HINT } from './failures';
export {
  explorerPipelineDeps,
  useExecute,
  useSubstitution,
  useActiveEnvironmentRestore,
  useChooseEnvironment,
} from './explorerWiring';
export { runPostRequestScript } from './script/runScript';
export { warmUpScriptRuntime } from './script/workerEngine';
export {
  SCRIPT_PLACEHOLDER,
  API_REFERENCE,
  SCRIPT_EXAMPLES,
  type ReferenceEntry,
  type ScriptExample,
} from './script/catalogue';
export {
  exportCommand,
  shellQuote,
  FILE_UPLOAD_NOTE,
  type CommandKind,
  type ExportedCommand,
} from './commandExport';
export { parseQuery, commitUrlText, commitParamRows, type UrlAndParams } from './urlParams';
export { copyToClipboard } from './clipboard';
