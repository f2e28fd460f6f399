import { rmSync } from 'node:fs';
import { freePort } from './freePort';
import { startServer } from './server';
import { buildWebApp } from './webApp';

// One server for the whole run; its address reaches the tests through the environment.
// The returned function is the run's teardown.
export default async function globalSetup(): Promise<() => Promise<void>> {
  const port = await freePort();
  const webRoot = buildWebApp(`http://127.0.0.1:${port}/v7`);
  const server = await startServer(port, webRoot);
  process.env.CORVANE_E2E_URL = server.url;
  return async () => {
    await server.stop();
    rmSync(webRoot, { recursive: true, force: true });
  };
}
