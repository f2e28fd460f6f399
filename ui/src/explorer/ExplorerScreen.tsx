import { Box } from '@mui/material';
import { Sidebar } from './sidebar/Sidebar';

/** The API Explorer page, loaded with its route so that the sign-in pages do not carry it. */
export function ExplorerScreen() {
  return (
    <Box sx={{ display: 'flex', height: '100%', minHeight: 0 }}>
      <Sidebar />
      <Box sx={{ flex: 1, minWidth: 0 }} />
    </Box>
  );
}
