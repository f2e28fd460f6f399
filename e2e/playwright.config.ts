import { defineConfig } from '@playwright/test';
import { chromiumFlags, chromiumPath } from './harness/chromiumFlags';

export default defineConfig({
  testDir: './tests',
  outputDir: './artifacts/results',
  globalSetup: './harness/globalSetup.ts',
  workers: 1,
  timeout: 60_000,
  reporter: [['list']],
  use: {
    browserName: 'chromium',
    launchOptions: {
      executablePath: chromiumPath,
      args: chromiumFlags,
    },
    screenshot: 'only-on-failure',
    trace: 'off',
  },
});
