import { spawn, type ChildProcess } from 'node:child_process';
import { resolve } from 'node:path';
import { repoRoot } from './paths';

export interface RunningPeer {
  /** What the peer's announcement line matched (the first capture group). */
  announced: string;
  stop(): Promise<void>;
}

/** Starts a loopback peer script of tools/test-peers and waits for its announcement line. */
export async function startPeer(script: string, args: string[], announcement: RegExp): Promise<RunningPeer> {
  const child: ChildProcess = spawn(
    process.execPath,
    [resolve(repoRoot, 'tools', 'test-peers', script), ...args],
    {
      stdio: ['pipe', 'pipe', 'inherit'],
    },
  );
  const announced = await new Promise<string>((resolveLine, reject) => {
    let seen = '';
    child.stdout!.on('data', (chunk: Buffer) => {
      seen += chunk.toString();
      const match = announcement.exec(seen);
      if (match) resolveLine(match[1]);
    });
    child.once('exit', (code) => reject(new Error(`${script} exited early with ${code}`)));
  });
  return {
    announced,
    async stop() {
      if (child.exitCode !== null) return;
      const exited = new Promise((r) => child.once('exit', r));
      child.kill('SIGTERM');
      await exited;
    },
  };
}
