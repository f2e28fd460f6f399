// `npm run build [-- --mode development]`: the vite build in the given mode (production by
// default; the mode picks the environment, see README), then the zip.
import { execFileSync } from 'node:child_process';
import process from 'node:process';
import { writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { zipDirectory } from './package.mjs';

const root = resolve(import.meta.dirname, '..');
execFileSync(
  resolve(root, 'node_modules', '.bin', 'vite'),
  ['build', '--logLevel', 'warn', ...process.argv.slice(2)],
  {
    cwd: root,
    stdio: 'inherit',
  },
);
writeFileSync(resolve(root, 'corvane-extension.zip'), zipDirectory(resolve(root, 'dist')));
