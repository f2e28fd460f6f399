import { defineConfig } from "@playwright/test";

export default defineConfig({
  testDir: ".",
  testMatch: /bench\.ts$/,
  outputDir: "../../e2e/artifacts/bench-recorder",
  workers: 1,
  timeout: 600_000,
  reporter: [["list"]],
});
