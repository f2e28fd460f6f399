/// <reference types="vitest/config" />
import { defineConfig, type Plugin } from 'vite';
import { resolve } from 'node:path';
import { buildManifest } from './src/manifest';
import { drawIcon } from './scripts/icons';

// Writes manifest.json and both icon sets next to the bundled scripts.
function extensionPackage(): Plugin {
  return {
    name: 'corvane-extension-package',
    generateBundle() {
      this.emitFile({
        type: 'asset',
        fileName: 'manifest.json',
        source: JSON.stringify(buildManifest(), null, 2),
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

// Each entry becomes one fixed-name file, because the manifest names them.
export default defineConfig({
  plugins: [extensionPackage()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    rollupOptions: {
      input: {
        background: resolve(import.meta.dirname, 'src/engine/background.ts'),
        popup: resolve(import.meta.dirname, 'src/popup/popup.html'),
      },
      output: {
        entryFileNames: '[name].js',
        chunkFileNames: 'chunks/[name].js',
        assetFileNames: 'assets/[name][extname]',
      },
    },
  },
  test: { include: ['src/**/*.test.ts'] },
});
