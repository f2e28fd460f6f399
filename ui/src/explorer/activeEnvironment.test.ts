import { beforeEach, describe, expect, it, vi } from 'vitest';
import { chooseEnvironment, restoreActiveEnvironment } from './activeEnvironment';
import { ACTIVE_ENVIRONMENT_KEY } from '../lib/storage';

const environments = [{ id: 'dev' }, { id: 'prod' }];

beforeEach(() => localStorage.clear());

describe('restoring the active environment', () => {
  it.each([
    ['the remembered one', 'dev', 'prod', 'dev'],
    ['none after "No Environment", even if the workspace names one', '__none__', 'prod', null],
    ['none when the remembered one is gone', 'gone', 'prod', null],
    ['the workspace choice on a first start', null, 'prod', 'prod'],
    ['none when the workspace names a missing one', null, 'gone', null],
  ])('activates %s', (_name, remembered, serverActiveId, expected) => {
    if (remembered !== null) localStorage.setItem(ACTIVE_ENVIRONMENT_KEY, remembered);
    const activate = vi.fn();
    restoreActiveEnvironment({ environments, activeEnvironmentId: null, serverActiveId, activate });
    if (expected === null) expect(activate).not.toHaveBeenCalled();
    else expect(activate).toHaveBeenCalledWith(expected);
    if (remembered === null && expected !== null)
      expect(localStorage.getItem(ACTIVE_ENVIRONMENT_KEY)).toBe(expected);
  });

  it('does nothing with an empty list or an environment already active', () => {
    const activate = vi.fn();
    localStorage.setItem(ACTIVE_ENVIRONMENT_KEY, 'dev');
    restoreActiveEnvironment({ environments: [], activeEnvironmentId: null, serverActiveId: null, activate });
    restoreActiveEnvironment({ environments, activeEnvironmentId: 'prod', serverActiveId: null, activate });
    expect(activate).not.toHaveBeenCalled();
  });
});

it('choosing sets the state, records the choice and remembers it', async () => {
  const calls: string[] = [];
  const deps = {
    setActiveEnvironmentId: (id: string | null) => calls.push(`state ${id}`),
    recordChoice: async (id: string | null) => void calls.push(`record ${id}`),
  };
  await chooseEnvironment(null, deps);
  expect(localStorage.getItem(ACTIVE_ENVIRONMENT_KEY)).toBe('__none__');
  await chooseEnvironment('dev', deps);
  expect(localStorage.getItem(ACTIVE_ENVIRONMENT_KEY)).toBe('dev');
  expect(calls).toEqual(['state null', 'record null', 'state dev', 'record dev']);
});

it('choosing "No Environment" sticks although the restore runs again while the choice is recorded', async () => {
  let active: string | null = 'dev';
  const restore = () =>
    restoreActiveEnvironment({
      environments,
      activeEnvironmentId: active,
      serverActiveId: null,
      activate: (id) => (active = id),
    });
  localStorage.setItem(ACTIVE_ENVIRONMENT_KEY, 'dev');
  await chooseEnvironment(null, {
    setActiveEnvironmentId: (id) => {
      active = id;
      restore();
    },
    recordChoice: async () => restore(),
  });
  expect(active).toBeNull();
  expect(localStorage.getItem(ACTIVE_ENVIRONMENT_KEY)).toBe('__none__');
});
