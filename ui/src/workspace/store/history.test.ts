import { beforeEach, expect, it, vi } from 'vitest';
import { freshLocalStore } from '../../../test/localStore';
import type { ResponseRecord } from '../records';
import { getResponseLogs, saveResponseLog } from './history';

beforeEach(freshLocalStore);

const response = (status: number): ResponseRecord => ({
  status,
  statusText: '',
  duration: 3,
  headers: { 'content-type': 'application/json' },
  body: '{}',
  size: 2,
  logs: [{ level: 'log', message: 'hi', timestamp: '2024-01-01T00:00:00.000Z' }],
});

it('the sixth response leaves the five newest entries of that request only', async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  try {
    vi.setSystemTime(new Date('2024-01-01T00:00:00.000Z'));
    await saveResponseLog('other', response(500));
    for (let status = 201; status <= 206; status++) {
      vi.setSystemTime(new Date(Date.UTC(2024, 0, 1, 0, 0, status - 200)));
      await saveResponseLog('r', response(status));
    }
  } finally {
    vi.useRealTimers();
  }
  const logs = await getResponseLogs('r');
  expect(logs.map((log) => log.response.status)).toEqual([206, 205, 204, 203, 202]);
  expect(logs[0].response.logs).toEqual(response(206).logs);
  expect(await getResponseLogs('other')).toHaveLength(1);
});

it('keeps the entry just written when older entries share its millisecond', async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  try {
    vi.setSystemTime(new Date('2024-01-01T00:00:00.000Z'));
    for (let status = 201; status <= 207; status++) {
      const entry = await saveResponseLog('r', response(status));
      expect((await getResponseLogs('r')).map((log) => log.id)).toContain(entry.id);
    }
  } finally {
    vi.useRealTimers();
  }
  expect(await getResponseLogs('r')).toHaveLength(5);
});
