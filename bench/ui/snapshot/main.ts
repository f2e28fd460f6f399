// The web app's local store and snapshot builder in Chromium's own IndexedDB, bundled as the app
// bundles them, so the bench can time them without the screens around them.
import { defaultUserSet } from "../../../ui/src/api/userSet";
import type { UserSet } from "../../../ui/src/api/wireRecords";
import {
  buildWorkspaceSnapshot,
  clearLocalData,
  seedFromWorkspace,
} from "../../../ui/src/workspace/store/workspaceDocument";
import { withDatabase } from "../../../ui/src/workspace/store/database";

/** The snapshot's own read of the store, alone: the part of its time that is IndexedDB's. */
const readStores = () =>
  withDatabase(async (db) => {
    const tx = db.transaction(
      ["collections", "folders", "requests", "environments"],
      "readonly",
    );
    await Promise.all([
      tx.objectStore("collections").getAll(),
      tx.objectStore("folders").getAll(),
      tx.objectStore("requests").getAll(),
      tx.objectStore("environments").getAll(),
    ]);
  });

/** Milliseconds per round. */
async function timed(
  rounds: number,
  work: () => Promise<unknown>,
): Promise<number[]> {
  const times: number[] = [];
  for (let round = 0; round < rounds; round++) {
    const start = performance.now();
    await work();
    times.push(performance.now() - start);
  }
  return times;
}

const bench = {
  async seed(workspace: UserSet) {
    await clearLocalData();
    await seedFromWorkspace(workspace);
  },
  snapshot: (rounds: number) =>
    timed(rounds, () => buildWorkspaceSnapshot(defaultUserSet())),
  read: (rounds: number) => timed(rounds, readStores),
};

Object.assign(window, { snapshotBench: bench });
export type SnapshotBench = typeof bench;
