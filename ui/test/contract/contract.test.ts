import { readFileSync, readdirSync, writeFileSync, mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ChangeKind } from '../../src/workspace/changes';
import { generateFixture, type ContractFixture } from './generate';
import { seededRandom } from './random';
import { replay } from './replay';

// Regenerate with: cd ui && CORVANE_WRITE_CONTRACT=1 npx vitest run test/contract
const FOLDER = `${resolve(import.meta.dirname, '../../../contract/change-sequences')}/`;
const SEEDS = Array.from({ length: 30 }, (_, i) => i + 1);
const WRITE = process.env.CORVANE_WRITE_CONTRACT === '1';
const fileOf = (seed: number) => `${FOLDER}${String(seed).padStart(3, '0')}.json`;
const serialise = (fixture: ContractFixture) => `${JSON.stringify(fixture, null, 1)}\n`;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'], now: Date.UTC(2025, 0, 1) });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

async function generate(seed: number): Promise<ContractFixture> {
  // Ids and times come from the seed, so the same seed always gives the same fixture.
  const ids = seededRandom(seed * 7919);
  vi.spyOn(crypto, 'getRandomValues').mockImplementation(<T extends ArrayBufferView | null>(array: T): T => {
    const bytes = new Uint8Array(array!.buffer, array!.byteOffset, array!.byteLength);
    for (let i = 0; i < bytes.length; i++) bytes[i] = ids.int(256);
    return array;
  });
  return generateFixture(seed, seededRandom(seed), () => vi.setSystemTime(Date.now() + 1000));
}

describe('the change-sequence contract shared with the server', () => {
  it.each(SEEDS)('fixture %i is what the generator produces', async (seed) => {
    const fixture = await generate(seed);
    if (WRITE) {
      mkdirSync(FOLDER, { recursive: true });
      writeFileSync(fileOf(seed), serialise(fixture));
    }
    expect(readFileSync(fileOf(seed), 'utf8')).toBe(serialise(fixture));
  });

  it('holds exactly the generated fixtures', () => {
    expect(
      readdirSync(FOLDER)
        .filter((name) => name.endsWith('.json'))
        .sort(),
    ).toEqual(SEEDS.map((seed) => fileOf(seed).slice(FOLDER.length)));
  });

  const committed = (): ContractFixture[] =>
    SEEDS.map((seed) => JSON.parse(readFileSync(fileOf(seed), 'utf8')) as ContractFixture);

  it('commits every queue onto its start document and obtains the expected document', () => {
    for (const fixture of committed())
      expect(replay(fixture.start, fixture.changes), fixture.name).toEqual(fixture.expected);
  });

  it('covers every kind of change operation', () => {
    const kinds = new Set(committed().flatMap((fixture) => fixture.changes.map((op) => op.type)));
    const all: ChangeKind[] = [
      'create_request',
      'update_request',
      'delete_request',
      'move_request',
      'reorder_requests',
      'create_collection',
      'update_collection',
      'delete_collection',
      'reorder_collections',
      'create_folder',
      'update_folder',
      'delete_folder',
      'move_folder',
      'reorder_folders',
      'create_environment',
      'update_environment',
      'delete_environment',
      'set_active_environment',
    ];
    expect([...kinds].sort()).toEqual([...all].sort());
  });
});
