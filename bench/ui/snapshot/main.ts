// The web app's local store and snapshot builder in Chromium's own IndexedDB, bundled as the app
// bundles them, so the bench can time them without the screens around them.
import { defaultUserSet } from "../../../ui/src/api/userSet";
import type { UserSet } from "../../../ui/src/api/wireRecords";
import {
  buildWorkspaceSnapshot,
  clearLocalData,
  seedFromWorkspace,
} from "../../../ui/src/workspace/store/workspaceDocument";

interface SaveCall {
  token: string;
  applicationId: string;
}

/** Milliseconds per round, each with what the work returned. */
async function timed<T>(
  rounds: number,
  work: () => Promise<T>,
): Promise<{ ms: number; result: T }[]> {
  const times: { ms: number; result: T }[] = [];
  for (let round = 0; round < rounds; round++) {
    const start = performance.now();
    const result = await work();
    times.push({ ms: performance.now() - start, result });
  }
  return times;
}

/**
 * The snapshot save: the document built from the local store and sent to the server. Returns
 * the milliseconds spent building, the rest of the round trip being the call.
 */
async function saveSnapshot({
  token,
  applicationId,
}: SaveCall): Promise<number> {
  const start = performance.now();
  const workspace = await buildWorkspaceSnapshot(defaultUserSet());
  const built = performance.now() - start;
  const answer = await fetch("/v7/save_user_set", {
    method: "POST",
    headers: {
      Authorization: token,
      "Application-Id": applicationId,
      "Content-Type": "application/json",
    },
    body: JSON.stringify({ payload: { workspace } }),
  });
  const { code, msg } = await answer.json();
  if (code !== 0) throw new Error(`save_user_set: ${msg}`);
  return built;
}

const bench = {
  async seed(workspace: UserSet) {
    await clearLocalData();
    await seedFromWorkspace(workspace);
  },
  snapshot: (rounds: number) =>
    timed(rounds, () => buildWorkspaceSnapshot(defaultUserSet())),
  save: (rounds: number, call: SaveCall) =>
    timed(rounds, () => saveSnapshot(call)),
};

Object.assign(window, { snapshotBench: bench });
export type SnapshotBench = typeof bench;
