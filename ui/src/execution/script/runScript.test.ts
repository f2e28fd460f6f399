import { loadQuickJS } from './quickjs';
import { describe, expect, it, vi } from 'vitest';
import type { Environment, ResponseRecord } from '../../workspace/records';
import { runInQuickJS } from './engine';
import { applyWrites, createScriptRunner } from './runScript';

const response: ResponseRecord = {
  status: 200,
  statusText: 'OK',
  duration: 5,
  headers: { 'content-type': 'application/json' },
  body: '{\n  "token": "t1"\n}',
  size: 15,
};

const environment = (variables: Environment['variables']): Environment => ({
  id: 'env-1',
  name: 'Dev',
  isActive: true,
  variables,
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
});

function runner(stored: Environment[]) {
  const saved: Environment[] = [];
  const engine = vi.fn(async (input: Parameters<typeof runInQuickJS>[1]) =>
    runInQuickJS(await loadQuickJS(), input),
  );
  const run = createScriptRunner({
    getEnvironments: async () => stored,
    saveEnvironment: async (e) => void saved.push(e),
    engine,
  });
  return { run, saved, engine };
}

describe('running a post-request script', () => {
  it('runs nothing for a blank script', async () => {
    const { run, engine } = runner([]);
    expect(await run('  \n ', response, 'env-1', () => {})).toEqual([]);
    expect(engine).not.toHaveBeenCalled();
  });

  it('writes into the active environment: existing rows keep their flag, new rows are enabled, then notifies', async () => {
    const { run, saved } = runner([
      environment([
        { key: 'token', value: 'old', enabled: false },
        { key: 'token', value: 'second', enabled: true },
      ]),
    ]);
    const notify = vi.fn();
    const entries = await run(
      'env.set("token", response.json.token); env.set("count", 42); console.log(env.get("count"))',
      response,
      'env-1',
      notify,
    );
    expect(entries.map((e) => e.message)).toEqual(['42']);
    expect(saved).toHaveLength(1);
    expect(saved[0].variables).toEqual([
      { key: 'token', value: 't1', enabled: false },
      { key: 'token', value: 'second', enabled: true },
      { key: 'count', value: '42', enabled: true },
    ]);
    expect(notify).toHaveBeenCalledOnce();
  });

  it('sees the enabled rows of the active environment, the last of a repeated key', async () => {
    const { run } = runner([
      environment([
        { key: 'a', value: '1', enabled: true },
        { key: 'a', value: '2', enabled: true },
        { key: 'b', value: 'x', enabled: false },
      ]),
    ]);
    const entries = await run(
      'console.log(env.get("a"), pm.environment.has("b"), pm.environment.name)',
      response,
      'env-1',
      () => {},
    );
    expect(entries[0].message).toBe('2 false Dev');
  });

  it.each([
    ['no active environment', null, [environment([])]],
    ['an environment that is gone', 'env-1', []],
  ])('discards writes with %s', async (_name, id, stored) => {
    const { run, saved } = runner(stored);
    const notify = vi.fn();
    await run('env.set("a", 1)', response, id, notify);
    expect(saved).toEqual([]);
    expect(notify).not.toHaveBeenCalled();
  });

  it('discards writes when the script fails', async () => {
    const { run, saved } = runner([environment([])]);
    const entries = await run('env.set("a", 1); null.x', response, 'env-1', () => {});
    expect(entries).toHaveLength(1);
    expect(entries[0].level).toBe('error');
    expect(saved).toEqual([]);
  });

  it('lets a storage failure through to the pipeline', async () => {
    const run = createScriptRunner({
      getEnvironments: async () => [environment([])],
      saveEnvironment: () => Promise.reject(new Error('disk full')),
      engine: async (input) => runInQuickJS(await loadQuickJS(), input),
    });
    await expect(run('env.set("a", 1)', response, 'env-1', () => {})).rejects.toThrow('disk full');
  });
});

it('empties a variable on unset without removing its row', () => {
  expect(applyWrites(environment([{ key: 'a', value: '1', enabled: true }]), [['a', '']]).variables).toEqual([
    { key: 'a', value: '', enabled: true },
  ]);
});
