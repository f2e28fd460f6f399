import type { Theme } from '@mui/material/styles';

/** Windows narrower than this many pixels get the narrow layouts. */
export const NARROW_BELOW_PX = 900;

/** The media query of the narrow layouts, for `useMediaQuery`. */
export const isNarrow = (theme: Theme): string => theme.breakpoints.down(NARROW_BELOW_PX);
