import { Paper, Typography } from '@mui/material';
import { RowIcon } from './RowIcon';
import type { TreeRow } from './treeRows';

/** The card that follows the pointer while a row is dragged. */
export function DragCard({ row, name }: { row: TreeRow; name: string }) {
  return (
    <Paper
      elevation={6}
      sx={{
        width: 240,
        height: 36,
        px: 1.5,
        display: 'flex',
        alignItems: 'center',
        gap: 1,
        cursor: 'grabbing',
      }}
    >
      <RowIcon item={row} expanded={false} recording={row.recording} />
      <Typography variant="body2" noWrap sx={{ flex: 1, minWidth: 0 }}>
        {name}
      </Typography>
    </Paper>
  );
}
