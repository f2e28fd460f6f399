import { create } from 'zustand';

export type CreateNewTab = 'collection' | 'folder' | 'request';

interface CreateNewDialogState {
  open: boolean;
  tab: CreateNewTab;
  openDialog(tab?: CreateNewTab): void;
  close(): void;
}

/** Opens the "Create New" dialog from the toolbar, the narrow browser and the navigation menu. */
export const useCreateNewDialog = create<CreateNewDialogState>((set) => ({
  open: false,
  tab: 'collection',
  openDialog: (tab = 'collection') => set({ open: true, tab }),
  close: () => set({ open: false }),
}));
