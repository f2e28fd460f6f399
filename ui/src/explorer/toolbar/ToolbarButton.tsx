import { IconButton, Tooltip } from '@mui/material';
import type { MouseEvent, ReactNode } from 'react';

interface ToolbarButtonProps {
  /** The tooltip and the accessible name. */
  label: string;
  onClick(event: MouseEvent<HTMLButtonElement>): void;
  children: ReactNode;
  'aria-haspopup'?: 'menu';
  'aria-expanded'?: boolean;
}

export function ToolbarButton({ label, onClick, children, ...aria }: ToolbarButtonProps) {
  return (
    <Tooltip title={label}>
      <IconButton size="small" aria-label={label} onClick={onClick} {...aria}>
        {children}
      </IconButton>
    </Tooltip>
  );
}
