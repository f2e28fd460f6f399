import { defineConfig } from "@playwright/test";

// The explorer figures of bench/desktop/run: one server on the port the desktop program's build
// calls, started by setup.ts; the run script provides the display and the programs.
export default defineConfig({
  testDir: ".",
  testMatch: /\.bench\.ts$/,
  globalSetup: "./setup.ts",
  outputDir: "../../e2e/artifacts/bench-desktop",
  workers: 1,
  timeout: 600_000,
  reporter: [["list"]],
});
