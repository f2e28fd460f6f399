/**
 * One line of a row editor. The browser skips the style, layout and paint of lines out of view
 * (their size is taken as about one line until they are first drawn), so a keystroke in a list
 * of 500 rows costs what it costs in a list of 5.
 */
export const rowLine = {
  display: 'flex',
  alignItems: 'center',
  gap: 0.75,
  contentVisibility: 'auto',
  containIntrinsicSize: 'auto 38px',
} as const;
