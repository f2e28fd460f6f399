import { beforeEach, expect, it, vi } from 'vitest';
import { freshLocalStore } from '../../../test/localStore';
import type { ResponseLog, ResponseRecord } from '../records';
import { withDatabase } from './database';
import { getNewestResponseLog, getResponseLogs, saveResponseLog } from './history';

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

it('the newest entry, also after another page of the app wrote or removed entries of the request', async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  try {
    vi.setSystemTime(new Date('2024-01-01T00:00:01.000Z'));
    await saveResponseLog('r', response(201));
    vi.setSystemTime(new Date('2024-01-01T00:00:02.000Z'));
    const second = await saveResponseLog('r', response(202));
    expect((await getNewestResponseLog('r'))?.response.status).toBe(202);

    // Written by another page: this one learns of it from the stored keys.
    const elsewhere: ResponseLog = {
      id: 'elsewhere',
      requestId: 'r',
      timestamp: '2024-01-01T00:00:03.000Z',
      response: response(203),
    };
    await withDatabase((db) => db.put('response_logs', elsewhere));
    expect((await getNewestResponseLog('r'))?.id).toBe('elsewhere');

    await withDatabase((db) => db.delete('response_logs', 'elsewhere'));
    expect((await getNewestResponseLog('r'))?.id).toBe(second.id);

    // Pruning still counts every stored entry.
    for (let at = 4; at <= 9; at++) {
      vi.setSystemTime(new Date(Date.UTC(2024, 0, 1, 0, 0, at)));
      await saveResponseLog('r', response(200 + at));
    }
  } finally {
    vi.useRealTimers();
  }
  expect((await getResponseLogs('r')).map((log) => log.response.status)).toEqual([209, 208, 207, 206, 205]);
  expect(await getNewestResponseLog('none')).toBeNull();
});
