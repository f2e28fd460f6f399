import { resolve } from 'node:path';

export const repoRoot = resolve(import.meta.dirname, '..', '..');
export const buildDir = process.env.CORVANE_BUILD_DIR ?? resolve(repoRoot, 'build');
export const serverBinary = resolve(buildDir, 'server', 'corvane-server');
export const uiDir = resolve(repoRoot, 'ui');
