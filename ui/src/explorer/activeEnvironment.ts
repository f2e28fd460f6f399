import { ACTIVE_ENVIRONMENT_KEY, NO_ENVIRONMENT, local } from '../lib/storage';

interface RestoreInput {
  environments: readonly { id: string }[];
  activeEnvironmentId: string | null;
  /** `active_environment_id` of the workspace document last loaded, when one was loaded. */
  serverActiveId: string | null | undefined;
  activate(id: string): void;
}

/**
 * Brings back the environment chosen last on this machine; only when nothing was ever chosen
 * here does the workspace document's choice count (and it is then remembered).
 */
export function restoreActiveEnvironment({
  environments,
  activeEnvironmentId,
  serverActiveId,
  activate,
}: RestoreInput): void {
  if (environments.length === 0 || activeEnvironmentId !== null) return;
  const exists = (id: string | null | undefined): id is string =>
    !!id && environments.some((e) => e.id === id);
  const remembered = local.read(ACTIVE_ENVIRONMENT_KEY);
  if (remembered !== null) {
    if (remembered !== NO_ENVIRONMENT && exists(remembered)) activate(remembered);
    return;
  }
  if (exists(serverActiveId)) {
    activate(serverActiveId);
    local.write(ACTIVE_ENVIRONMENT_KEY, serverActiveId);
  }
}

interface ChooseInput {
  setActiveEnvironmentId(id: string | null): void;
  /** The local store's write action: marks `isActive`, refreshes the list, reports the change. */
  recordChoice(id: string | null): Promise<void>;
}

/** The environment menu's choice; null is "No Environment". */
export async function chooseEnvironment(
  id: string | null,
  { setActiveEnvironmentId, recordChoice }: ChooseInput,
): Promise<void> {
  // Remembered first: the state change and the list refresh of the record step both run the
  // restore again, which would otherwise find the previous choice and bring it back.
  local.write(ACTIVE_ENVIRONMENT_KEY, id ?? NO_ENVIRONMENT);
  setActiveEnvironmentId(id);
  await recordChoice(id);
}
