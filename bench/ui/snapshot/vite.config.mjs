// Built by the ui bench only; never part of the app bundle.
export default {
  root: import.meta.dirname,
  base: "./",
  logLevel: "warn",
  build: { outDir: process.env.SNAPSHOT_OUT_DIR, emptyOutDir: true },
};
