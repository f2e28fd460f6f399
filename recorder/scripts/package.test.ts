import { mkdtempSync, mkdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateRawSync } from 'node:zlib';
import { afterEach, describe, expect, it } from 'vitest';
import { zipDirectory } from './package.mjs';

const dirs: string[] = [];
function tree(mtime: number): string {
  const dir = mkdtempSync(join(tmpdir(), 'recorder-zip-'));
  dirs.push(dir);
  mkdirSync(join(dir, 'icons'));
  for (const [name, text] of [
    ['manifest.json', '{}'],
    ['icons/a.png', 'png'],
    ['background.js', 'x'],
  ]) {
    writeFileSync(join(dir, name), text);
    utimesSync(join(dir, name), mtime, mtime);
  }
  return dir;
}

describe('extension package', () => {
  afterEach(() => dirs.splice(0).forEach((dir) => rmSync(dir, { recursive: true, force: true })));

  it('gives the same bytes for the same files, whatever their times', () => {
    expect(zipDirectory(tree(1_000_000))).toEqual(zipDirectory(tree(2_000_000)));
  });

  it('holds every file in sorted order with its content', () => {
    const zip = zipDirectory(tree(1_000_000));
    const names: string[] = [];
    for (let at = 0; zip.readUInt32LE(at) === 0x04034b50;) {
      const packed = zip.readUInt32LE(at + 18);
      const nameLength = zip.readUInt16LE(at + 26);
      names.push(zip.subarray(at + 30, at + 30 + nameLength).toString());
      const data = inflateRawSync(
        zip.subarray(at + 30 + nameLength, at + 30 + nameLength + packed),
      ).toString();
      if (names.at(-1) === 'manifest.json') expect(data).toBe('{}');
      at += 30 + nameLength + packed;
    }
    expect(names).toEqual(['background.js', 'icons/a.png', 'manifest.json']);
  });
});
