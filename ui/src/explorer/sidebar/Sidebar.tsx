import { Box } from '@mui/material';

/** The workspace tree at the start of the wide layout. */
export function Sidebar() {
  return <Box component="nav" sx={{ width: 280, borderInlineEnd: 1, borderColor: 'divider' }} />;
}
