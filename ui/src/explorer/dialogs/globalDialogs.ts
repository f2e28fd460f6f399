import { create } from 'zustand';

export type GlobalDialog = 'variables' | 'headers' | 'timeout';

interface GlobalDialogsState {
  /** The global-settings dialog on show, or null. */
  open: GlobalDialog | null;
  openDialog(dialog: GlobalDialog): void;
  close(): void;
}

/** Which global dialog the toolbar's Settings menu or the user menu asked for; the dialogs read it. */
export const globalDialogs = create<GlobalDialogsState>((set) => ({
  open: null,
  openDialog: (dialog) => set({ open: dialog }),
  close: () => set({ open: null }),
}));
