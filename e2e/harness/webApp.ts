import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { uiDir } from './paths';

/**
 * Builds the web app for a server on the given origin. The API base is fixed at build time,
 * so each test server on a free port gets its own build. A bench may name a Vite config of its
 * own that varies the app.
 */
export function buildWebApp(apiUrl: string, configFile?: string): string {
  const outDir = mkdtempSync(join(tmpdir(), 'corvane-e2e-web-'));
  const config = configFile ? ['--config', configFile] : [];
  execFileSync(
    resolve(uiDir, 'node_modules', '.bin', 'vite'),
    ['build', '--mode', 'development', '--outDir', outDir, '--emptyOutDir', '--logLevel', 'warn', ...config],
    {
      cwd: uiDir,
      env: { ...process.env, VITE_API_URL: apiUrl },
      stdio: 'inherit',
    },
  );
  return outDir;
}
