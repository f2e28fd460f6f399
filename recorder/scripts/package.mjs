// Zips the built extension into corvane-extension.zip, the file the desktop program
// and the server offer for download.
import { execFileSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { resolve } from 'node:path';

const root = resolve(import.meta.dirname, '..');
const zip = resolve(root, 'corvane-extension.zip');
rmSync(zip, { force: true });
execFileSync('zip', ['-q', '-r', '-X', zip, '.'], { cwd: resolve(root, 'dist'), stdio: 'inherit' });
