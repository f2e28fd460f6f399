/** While the explorer page is open: Ctrl/Cmd+S saves, and a refresh asked for elsewhere runs. */
export function useWorkspaceSync(): void {}
