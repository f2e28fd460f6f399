/// <reference types="vitest/config" />
import { defineConfig, type Plugin } from 'vite';
import { resolve } from 'node:path';
import { buildManifest } from './src/manifest';
import { buildInputs, UI_DIR, type BuildInputs } from './scripts/buildInputs';
import { drawIcon } from './scripts/icons';

// Writes manifest.json and both icon sets next to the bundled scripts.
function extensionPackage(inputs: BuildInputs): Plugin {
  return {
    name: 'corvane-extension-package',
    generateBundle() {
      this.emitFile({
        type: 'asset',
        fileName: 'manifest.json',
        source: JSON.stringify(buildManifest(inputs), null, 2),
      });
      for (const size of [16, 32, 48, 128]) {
        this.emitFile({ type: 'asset', fileName: `icons/icon-${size}.png`, source: drawIcon(size, false) });
        this.emitFile({
          type: 'asset',
          fileName: `icons/recording-${size}.png`,
          source: drawIcon(size, true),
        });
      }
    },
  };
}

const entry = (path: string) => resolve(import.meta.dirname, path);

// Each entry becomes one fixed-name file, because the manifest names them. The page scripts
// import nothing, so each stays one classic script as content scripts must be.
export default defineConfig(({ mode }) => {
  const inputs = buildInputs(mode);
  return {
    envDir: UI_DIR,
    define: { __CORVANE_AUTH_SYNC_ORIGINS__: JSON.stringify(JSON.stringify(inputs.authSyncOrigins)) },
    plugins: [extensionPackage(inputs)],
    build: {
      outDir: 'dist',
      emptyOutDir: true,
      rollupOptions: {
        input: {
          background: entry('src/engine/background.ts'),
          popup: entry('src/popup/popup.html'),
          'pagescripts/authSync': entry('src/pagescripts/authSync.ts'),
          'pagescripts/bridge': entry('src/pagescripts/bridge.ts'),
          'pagescripts/pageHook': entry('src/pagescripts/pageHook.ts'),
        },
        output: {
          entryFileNames: '[name].js',
          chunkFileNames: 'chunks/[name].js',
          assetFileNames: 'assets/[name][extname]',
        },
      },
    },
    test: { include: ['src/**/*.test.ts', 'scripts/**/*.test.ts'], setupFiles: ['test/fakeChrome.ts'] },
  };
});
