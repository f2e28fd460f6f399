import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startPeer } from './peer';

export interface RunningSmtpSink {
  url: string;
  mailDir: string;
  stop(): Promise<void>;
}

/** The loopback SMTP sink of tools/test-peers; every message it receives lands in mailDir. */
export async function startSmtpSink(): Promise<RunningSmtpSink> {
  const mailDir = mkdtempSync(join(tmpdir(), 'corvane-e2e-mail-'));
  const peer = await startPeer(
    'smtp-sink.mjs',
    ['--port', '0', '--dir', mailDir, '--exit-with-stdin'],
    /listening on 127\.0\.0\.1:(\d+)/,
  );
  return {
    url: `smtp://127.0.0.1:${peer.announced}`,
    mailDir,
    async stop() {
      await peer.stop();
      rmSync(mailDir, { recursive: true, force: true });
    },
  };
}
