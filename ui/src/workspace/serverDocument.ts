import { create } from 'zustand';
import type { UserSet } from '../api/wireRecords';

// The workspace document last received from the server (`WorkspaceStore`); saves build their
// snapshot on top of it.

export interface WorkspaceStore {
  workspace: UserSet | null;
  set_user_set(workspace: UserSet): void;
  get_user_set(): UserSet | null;
  reset(): void;
}

export const useWorkspaceStore = create<WorkspaceStore>((set, get) => ({
  workspace: null,
  set_user_set: (workspace) => set({ workspace }),
  get_user_set: () => get().workspace,
  reset: () => set({ workspace: null }),
}));
