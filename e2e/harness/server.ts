import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serverBinary } from './paths';

export interface RunningServer {
  url: string;
  process: ChildProcess;
  dataDir: string;
  stop(): Promise<void>;
}

/**
 * Starts the real corvane-server on the given port with a throw-away database, or on the given
 * data directory (kept when it stops, so a server can be restarted on it).
 */
export async function startServer(
  port: number,
  webRoot: string,
  extraArgs: string[] = [],
  keptDataDir?: string,
): Promise<RunningServer> {
  const dataDir = keptDataDir ?? mkdtempSync(join(tmpdir(), 'corvane-e2e-'));
  const child = spawn(
    serverBinary,
    ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir, '--web-root', webRoot, ...extraArgs],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  await new Promise<void>((resolveStarted, reject) => {
    let seen = '';
    child.stdout!.on('data', (chunk: Buffer) => {
      seen += chunk.toString();
      if (seen.includes('listening on')) resolveStarted();
    });
    child.once('exit', (code) => reject(new Error(`corvane-server exited early with ${code}`)));
  });
  return {
    url: `http://127.0.0.1:${port}`,
    process: child,
    dataDir,
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once('exit', r));
        child.kill('SIGTERM');
        await exited;
      }
      if (!keptDataDir) rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
