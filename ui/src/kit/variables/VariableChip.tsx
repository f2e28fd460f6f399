import { alpha, Box } from '@mui/material';
import type { MouseEvent } from 'react';

const RESOLVED = '#ff9800';
const UNRESOLVED = '#999';

export interface VariableChipProps {
  raw: string;
  resolved: boolean;
  disabled?: boolean;
  onOpen(anchor: HTMLElement): void;
}

/** One `{{name}}` token drawn as a small chip: orange when its name has a value, grey when not. */
export function VariableChip({ raw, resolved, disabled, onOpen }: VariableChipProps) {
  const colour = resolved ? RESOLVED : UNRESOLVED;
  return (
    <Box
      component="button"
      type="button"
      disabled={disabled}
      aria-haspopup="dialog"
      data-resolved={resolved}
      // Keeps the click from reaching the box, which would switch the field to editing.
      onMouseDown={(event: MouseEvent) => event.stopPropagation()}
      onClick={(event: MouseEvent<HTMLElement>) => {
        event.stopPropagation();
        onOpen(event.currentTarget);
      }}
      sx={{
        font: 'inherit',
        lineHeight: 1.2,
        color: colour,
        bgcolor: resolved ? alpha(RESOLVED, 0.1) : 'transparent',
        border: 1,
        borderColor: resolved ? RESOLVED : UNRESOLVED,
        borderRadius: 1,
        px: 0.5,
        mx: '1px',
        cursor: 'pointer',
        verticalAlign: 'baseline',
        '&:focus-visible': { outline: 2, outlineColor: colour, outlineOffset: 1 },
      }}
    >
      {raw}
    </Box>
  );
}
