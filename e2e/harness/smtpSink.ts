import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { repoRoot } from './paths';

export interface RunningSmtpSink {
  url: string;
  mailDir: string;
  stop(): Promise<void>;
}

/** The loopback SMTP sink of tools/test-peers; every message it receives lands in mailDir. */
export async function startSmtpSink(): Promise<RunningSmtpSink> {
  const mailDir = mkdtempSync(join(tmpdir(), 'corvane-e2e-mail-'));
  const child = spawn(
    process.execPath,
    [resolve(repoRoot, 'tools', 'test-peers', 'smtp-sink.mjs'), '--port', '0', '--dir', mailDir, '--exit-with-stdin'],
    { stdio: ['pipe', 'pipe', 'inherit'] },
  );
  const port = await new Promise<number>((resolvePort, reject) => {
    let seen = '';
    child.stdout!.on('data', (chunk: Buffer) => {
      seen += chunk.toString();
      const match = /listening on 127\.0\.0\.1:(\d+)/.exec(seen);
      if (match) resolvePort(Number(match[1]));
    });
    child.once('exit', (code) => reject(new Error(`smtp-sink exited early with ${code}`)));
  });
  return {
    url: `smtp://127.0.0.1:${port}`,
    mailDir,
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once('exit', r));
        child.kill('SIGTERM');
        await exited;
      }
      rmSync(mailDir, { recursive: true, force: true });
    },
  };
}
