/** 0.8125 rem at the usual 16 px root: the line height of the multi-line box is counted in these. */
const FONT_PX = 13;
const LINE = 1.4375;
const FRAME_PX = 17;

export const DEFAULT_ROWS = 10;

export const rowsHeight = (rows: number): number => rows * LINE * FONT_PX + FRAME_PX;

/** The look both states share, so switching between them does not move the text. */
export function fieldFrame(multiline: boolean) {
  return {
    fontFamily: 'monospace',
    fontSize: '0.8125rem',
    lineHeight: LINE,
    border: 1,
    borderColor: 'divider',
    borderRadius: 1,
    px: 1,
    py: '7px',
    boxSizing: 'border-box',
    minWidth: 0,
    width: '100%',
    ...(multiline
      ? { whiteSpace: 'pre-wrap', overflowWrap: 'anywhere', overflowY: 'auto' }
      : // Clipped rather than hidden, so that nothing (a scroll into view) can scroll the text sideways.
        { whiteSpace: 'pre', overflow: 'clip', textOverflow: 'ellipsis', minHeight: 36 }),
  };
}
