import { rmSync } from 'node:fs';
import { freePort } from './freePort';
import { startOidcProvider } from './oidcProvider';
import { startServer } from './server';
import { startSmtpSink } from './smtpSink';
import { buildWebApp } from './webApp';

// One server for the whole run; its address reaches the tests through the environment.
// The returned function is the run's teardown.
export default async function globalSetup(): Promise<() => Promise<void>> {
  const port = await freePort();
  const webRoot = buildWebApp(`http://127.0.0.1:${port}/v7`);
  const mail = await startSmtpSink();
  // Every test signs up from the same address, more often than the server's default allows.
  const google = await startOidcProvider();
  const server = await startServer(port, webRoot, [
    '--smtp-url',
    mail.url,
    '--signup-limit',
    '100000',
    ...google.serverArgs,
  ]);
  process.env.CORVANE_E2E_URL = server.url;
  process.env.CORVANE_E2E_MAIL_DIR = mail.mailDir;
  process.env.CORVANE_E2E_SMTP_URL = mail.url;
  // Tests that need a downloadable file put it here for their run and remove it again.
  process.env.CORVANE_E2E_WEB_ROOT = webRoot;
  return async () => {
    await server.stop();
    await mail.stop();
    await google.stop();
    rmSync(webRoot, { recursive: true, force: true });
  };
}
