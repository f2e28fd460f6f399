import { defineConfig } from "@playwright/test";
import { chromiumFlags, chromiumPath } from "../../e2e/harness/chromiumFlags";

// The end-to-end run's server and web app: one server for the whole run.
export default defineConfig({
  testDir: ".",
  testMatch: /\.bench\.ts$/,
  globalSetup: "../../e2e/harness/globalSetup.ts",
  outputDir: "../../e2e/artifacts/bench-ui",
  workers: 1,
  timeout: 600_000,
  reporter: [["list"]],
  use: {
    browserName: "chromium",
    launchOptions: { executablePath: chromiumPath, args: chromiumFlags },
    viewport: { width: 1280, height: 800 },
    trace: "off",
    // A step the screens do not offer yet fails in a minute, not at the end of the run.
    actionTimeout: 60_000,
    screenshot: "only-on-failure",
  },
});
