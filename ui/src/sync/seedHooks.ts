// What the screens holding copies of workspace records do around every load from the server.

export interface SeedHooks {
  /** Writes edits still waiting (the draft's automatic save), so the load can see them. */
  beforeSeed(): Promise<void>;
  /** Drops the copies the load made stale (the open tabs' drafts). */
  afterSeed(): Promise<void>;
}

const registered: SeedHooks[] = [];

/** Returns the function that removes the hooks. */
export function addSeedHooks(hooks: SeedHooks): () => void {
  registered.push(hooks);
  return () => {
    const at = registered.indexOf(hooks);
    if (at >= 0) registered.splice(at, 1);
  };
}

export async function runBeforeSeed(): Promise<void> {
  for (const hooks of [...registered]) await hooks.beforeSeed();
}

export async function runAfterSeed(): Promise<void> {
  for (const hooks of [...registered]) await hooks.afterSeed();
}
