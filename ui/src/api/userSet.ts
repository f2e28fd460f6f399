import type { Incoming, UserProfile, UserSet } from './wireRecords';

function emptyUserProfile(): UserProfile {
  return { id: '', login_name: '', email: '', display_name: '', role: '', is_active: true };
}

/** A document read from the server, with every missing top-level member at its default. */
export function withUserSetDefaults(document: Incoming<UserSet> | null | undefined): UserSet {
  const doc = document ?? {};
  const filled: UserSet = {
    id: doc.id ?? '',
    name: doc.name ?? '',
    description: doc.description ?? '',
    user: { ...emptyUserProfile(), ...doc.user },
    collections: (doc.collections ?? []) as UserSet['collections'],
    environments: (doc.environments ?? []) as UserSet['environments'],
    active_environment_id: doc.active_environment_id ?? null,
    globals: doc.globals ?? [],
  };
  if (doc.open_tabs) {
    filled.open_tabs = {
      open_tab_ids: doc.open_tabs.open_tab_ids ?? [],
      active_tab_id: doc.open_tabs.active_tab_id ?? null,
    };
  }
  return filled;
}

/** The document written when none has been read yet; the local workspace fills its lists. */
export function defaultUserSet(): UserSet {
  return {
    id: '',
    name: 'Local Workspace',
    description: '',
    user: emptyUserProfile(),
    collections: [],
    environments: [],
    active_environment_id: null,
    globals: [],
  };
}

/** Any answer's `workspace` member as a document; anything that is not an object reads as empty. */
export function toUserSet(raw: unknown): UserSet {
  return withUserSetDefaults(raw && typeof raw === 'object' ? (raw as Incoming<UserSet>) : null);
}
