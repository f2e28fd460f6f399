import type { Theme } from '@mui/material/styles';
import type { SystemStyleObject } from '@mui/system';

/** Arrows and chevrons point the other way when the page runs right to left. */
export const mirroredInRtl = (theme: Theme): SystemStyleObject<Theme> =>
  theme.direction === 'rtl' ? { transform: 'scaleX(-1)' } : {};
