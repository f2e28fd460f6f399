export const START_PANEL_HEIGHT = 300;
export const MIN_PANEL_HEIGHT = 120;

/**
 * The panel's height within its limits. `available` is the most it may take without pushing the
 * URL bar and Send off screen, so it also shrinks the panel when the window gets smaller; the
 * 120 px floor wins over it, because a panel with no room for its status line is no use either.
 */
export function clampPanelHeight(height: number, available: number): number {
  return Math.max(MIN_PANEL_HEIGHT, Math.min(height, available));
}

/** Dragging the top edge up by `movedUp` pixels (negative: down) from the height at the grab. */
export function draggedPanelHeight(startHeight: number, movedUp: number, available: number): number {
  return clampPanelHeight(startHeight + movedUp, available);
}
