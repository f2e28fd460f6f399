/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { localesPlugin } from './build/localesPlugin.js';
import { tagManagerPlugin } from './build/tagManagerPlugin.js';

export default defineConfig({
  plugins: [react(), localesPlugin(`${import.meta.dirname}/src/lib/locales`), tagManagerPlugin()],
  server: { host: '127.0.0.1', port: 5173, strictPort: true },
  build: { outDir: 'dist', sourcemap: false, chunkSizeWarningLimit: 2048 },
  test: {
    environment: 'jsdom',
    include: ['{src,test,build}/**/*.test.{ts,tsx}'],
    setupFiles: ['test/setup.ts'],
    // Finders wait up to 10 s for lazy screens (test/setup.ts); a test must be allowed to outlast
    // them, or a busy machine fails it before a finder has given up.
    testTimeout: 30_000,
  },
});
