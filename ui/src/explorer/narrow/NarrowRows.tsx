import ChevronRightIcon from '@mui/icons-material/ChevronRight';
import { Box, CircularProgress, ListItemButton, ListItemIcon, ListItemText, Typography } from '@mui/material';
import type { ReactNode } from 'react';
import { MethodLabel } from '../../kit/MethodLabel';
import type { ApiRequest } from '../../workspace/records';
import { useExplorerState } from '../state/explorerState';
import { mirroredInRtl } from './mirroredInRtl';

const ROW = { minHeight: 52 } as const;

/** A collection or folder that opens its own view. */
export function NarrowContainerRow({
  icon,
  name,
  onOpen,
}: {
  icon: ReactNode;
  name: string;
  onOpen(): void;
}) {
  return (
    <ListItemButton sx={ROW} onClick={onOpen}>
      <ListItemIcon sx={{ minWidth: 40 }}>{icon}</ListItemIcon>
      <ListItemText primary={name} slotProps={{ primary: { noWrap: true } }} />
      <ChevronRightIcon color="action" sx={mirroredInRtl} />
    </ListItemButton>
  );
}

interface NarrowRequestRowProps {
  request: ApiRequest;
  secondLine?: string;
  onOpen(request: ApiRequest): void;
}

export function NarrowRequestRow({ request, secondLine, onOpen }: NarrowRequestRowProps) {
  const active = useExplorerState((state) => state.activeRequestId === request.id);
  return (
    <ListItemButton sx={{ ...ROW, gap: 1.5 }} selected={active} onClick={() => onOpen(request)}>
      <MethodLabel method={request.method} />
      <ListItemText
        primary={request.name}
        secondary={secondLine || undefined}
        slotProps={{
          primary: { noWrap: true },
          secondary: {
            noWrap: true,
            sx: { fontFamily: secondLine === request.url ? 'monospace' : undefined },
          },
        }}
      />
    </ListItemButton>
  );
}

export function NarrowLoading() {
  return (
    <Box sx={{ display: 'grid', placeItems: 'center', py: 6 }}>
      <CircularProgress size={28} />
    </Box>
  );
}

export function NarrowEmpty({ text }: { text: string }) {
  return (
    <Typography color="text.secondary" sx={{ textAlign: 'center', py: 6, px: 2 }}>
      {text}
    </Typography>
  );
}
