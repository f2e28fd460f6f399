import type { Environment, ResponseRecord, ScriptLogEntry } from '../../workspace/records';
import type { RunScript } from '../execute';
import { readScriptTimeLimit } from '../../lib/settings';
import { getEnvironments, saveEnvironment } from '../../workspace/store/environments';
import { runInWorker } from './workerEngine';
import { DEFAULT_MEMORY_LIMIT_BYTES, type EngineInput, type EngineOutput, type ScriptData } from './engine';

export interface ScriptRunnerDeps {
  /** Read from the local store, not from a cache. */
  getEnvironments(): Promise<Environment[]>;
  /** The raw save: stamps `updatedAt`, queues no change. */
  saveEnvironment(environment: Environment): Promise<unknown>;
  engine(input: EngineInput): Promise<EngineOutput>;
}

function snapshot(environment: Environment | undefined): ScriptData['environment'] {
  if (!environment) return { name: '', values: [] };
  const values = new Map<string, string>();
  for (const row of environment.variables) if (row.enabled && row.key !== '') values.set(row.key, row.value);
  return { name: environment.name, values: [...values] };
}

/** Each write sets the first row with exactly that key, enabled or not, else appends an enabled row. */
export function applyWrites(environment: Environment, writes: readonly [string, string][]): Environment {
  const variables = [...environment.variables];
  for (const [key, value] of writes) {
    const index = variables.findIndex((row) => row.key === key);
    if (index < 0) variables.push({ key, value, enabled: true });
    else variables[index] = { ...variables[index], value };
  }
  return { ...environment, variables };
}

function echo(entries: readonly ScriptLogEntry[]): void {
  for (const entry of entries) {
    const log =
      entry.level === 'error'
        ? console.error
        : entry.level === 'warn'
          ? console.warn
          : entry.level === 'info'
            ? console.info
            : console.log;
    log('[Script]', entry.message);
  }
}

export function createScriptRunner(deps: ScriptRunnerDeps): RunScript {
  return async (
    script: string,
    response: ResponseRecord,
    environmentId: string | null,
    notify: () => void,
  ) => {
    if (script.trim() === '') return [];
    const active =
      environmentId === null ? undefined : (await deps.getEnvironments()).find((e) => e.id === environmentId);
    const { status, statusText, body, headers, duration } = response;
    const output = await deps.engine({
      script,
      data: { response: { status, statusText, body, headers, duration }, environment: snapshot(active) },
      timeLimitMs: readScriptTimeLimit() * 1000,
      memoryLimitBytes: DEFAULT_MEMORY_LIMIT_BYTES,
    });
    echo(output.entries);
    if (output.failure !== null) console.error('[API Explorer] Post-script error:', output.failure);
    if (output.writes === null || output.writes.length === 0 || environmentId === null) return output.entries;
    const current = (await deps.getEnvironments()).find((e) => e.id === environmentId);
    if (!current) return output.entries;
    await deps.saveEnvironment(applyWrites(current, output.writes));
    notify();
    return output.entries;
  };
}

/** The runner the explorer uses: the local store and a worker per script. */
export const runPostRequestScript: RunScript = createScriptRunner({
  getEnvironments,
  saveEnvironment,
  engine: runInWorker,
});
