import { Box, CircularProgress } from '@mui/material';
import { useState } from 'react';
import { readWidth } from './layoutSettings';
import { ResizeHandle } from './ResizeHandle';
import { SidebarTree } from './SidebarTree';
import { useCollapsed } from './useCollapsed';
import { useTreeData } from './useTreeData';

/** The workspace tree at the start of the wide layout, as wide as the user last left it. */
export function Sidebar() {
  const [width, setWidth] = useState(readWidth);
  const collapsed = useCollapsed();
  const tree = useTreeData(collapsed.collapsed);
  return (
    <Box
      component="nav"
      data-testid="explorer-sidebar"
      sx={{
        position: 'relative',
        width,
        flexShrink: 0,
        height: '100%',
        display: 'flex',
        flexDirection: 'column',
        borderInlineEnd: '1px solid',
        borderColor: 'divider',
        bgcolor: 'background.paper',
      }}
    >
      {tree.loading ? (
        <Box sx={{ flex: 1, display: 'grid', placeItems: 'center' }}>
          <CircularProgress size={28} />
        </Box>
      ) : (
        <SidebarTree tree={tree} collapsed={collapsed} />
      )}
      <ResizeHandle width={width} onResize={setWidth} />
    </Box>
  );
}
