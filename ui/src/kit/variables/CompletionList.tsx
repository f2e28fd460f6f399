import { Box, Paper, Popper } from '@mui/material';
import type { VariableRow } from './VariableContext';

export interface CompletionListProps {
  id: string;
  anchor: HTMLElement | null;
  matches: readonly VariableRow[];
  label: string;
  onPick(key: string): void;
}

/** The variables offered for an unfinished `{{`, under the field; a mouse press picks one. */
export function CompletionList({ id, anchor, matches, label, onPick }: CompletionListProps) {
  return (
    <Popper
      open={anchor !== null && matches.length > 0}
      anchorEl={anchor}
      placement="bottom-start"
      // Above dialogs, whose fields use it too.
      sx={{ zIndex: 1500 }}
    >
      <Paper
        id={id}
        role="listbox"
        aria-label={label}
        elevation={6}
        sx={{ maxHeight: 200, overflowY: 'auto', minWidth: 200, width: anchor?.offsetWidth, py: 0.5 }}
      >
        {matches.map((row, index) => (
          <Box
            key={row.key}
            role="option"
            aria-selected={index === 0}
            // A press, not a click: the field must keep its focus, and with it the text typed.
            onMouseDown={(event) => {
              event.preventDefault();
              onPick(row.key);
            }}
            sx={{
              px: 1.5,
              py: 0.5,
              cursor: 'pointer',
              display: 'flex',
              gap: 1.5,
              alignItems: 'baseline',
              bgcolor: index === 0 ? 'action.selected' : undefined,
              '&:hover': { bgcolor: 'action.hover' },
            }}
          >
            <Box component="span" sx={{ color: '#ff9800', fontFamily: 'monospace', fontSize: '0.8125rem' }}>
              {row.key}
            </Box>
            <Box
              component="span"
              sx={{
                color: 'text.secondary',
                fontSize: '0.75rem',
                overflow: 'hidden',
                textOverflow: 'ellipsis',
                whiteSpace: 'nowrap',
                minWidth: 0,
              }}
            >
              {row.value}
            </Box>
          </Box>
        ))}
      </Paper>
    </Popper>
  );
}
