import { Box, type SxProps, type Theme } from '@mui/material';
import { memo, useMemo } from 'react';
import { tokenise } from '../../lib/placeholders';
import { fieldFrame } from './fieldStyle';
import { VariableChip } from './VariableChip';

export interface VariableDisplayProps {
  value: string;
  varMap: ReadonlyMap<string, string>;
  label?: string;
  placeholder?: string;
  multiline: boolean;
  disabled?: boolean;
  sx?: SxProps<Theme>;
  onEdit(): void;
  onOpenChip(anchor: HTMLElement, name: string): void;
}

/** The value at rest: plain runs and one chip per placeholder; a click or focus starts editing. */
export const VariableDisplay = memo(function VariableDisplay({
  value,
  varMap,
  label,
  placeholder,
  multiline,
  disabled,
  sx,
  onEdit,
  onOpenChip,
}: VariableDisplayProps) {
  const segments = useMemo(() => tokenise(value), [value]);
  return (
    <Box
      role="textbox"
      aria-label={label}
      aria-multiline={multiline}
      aria-disabled={disabled}
      // Values are mostly URLs and code: each runs in the direction of its own first letter.
      dir="auto"
      tabIndex={disabled ? -1 : 0}
      onClick={disabled ? undefined : onEdit}
      onFocus={(event) => {
        // Focus on the box itself (keyboard), not on one of its chips.
        if (!disabled && event.target === event.currentTarget) onEdit();
      }}
      sx={[
        fieldFrame(multiline),
        {
          cursor: disabled ? 'default' : 'text',
          '&:hover': { borderColor: disabled ? 'divider' : 'text.primary' },
        },
        disabled ? { opacity: 0.5, pointerEvents: 'none' } : {},
        ...(Array.isArray(sx) ? sx : [sx]),
      ]}
    >
      {value === '' ? (
        <Box component="span" sx={{ color: 'text.disabled' }}>
          {placeholder}
        </Box>
      ) : (
        segments.map((segment, index) =>
          segment.kind === 'text' ? (
            <span key={index}>{segment.value}</span>
          ) : (
            <VariableChip
              key={index}
              raw={segment.raw}
              resolved={varMap.has(segment.name)}
              disabled={disabled}
              onOpen={(anchor) => onOpenChip(anchor, segment.name)}
            />
          ),
        )
      )}
    </Box>
  );
});
