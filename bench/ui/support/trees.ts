import type { TreeShape } from "./generatedWorkspace";

// The large tree of the goals (20 collections × 10 folders × 50 requests) and a small one of
// 100 requests with folders of the same length, so both show the same lists at a different count.
export const LARGE_TREE: TreeShape = {
  collections: 20,
  foldersPerCollection: 10,
  requestsPerFolder: 50,
};
export const SMALL_TREE: TreeShape = {
  collections: 2,
  foldersPerCollection: 1,
  requestsPerFolder: 50,
};
