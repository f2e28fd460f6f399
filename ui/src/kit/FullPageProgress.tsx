import { Box, CircularProgress } from '@mui/material';

/** A centred progress indicator filling the window height. */
export function FullPageProgress({ background }: { background?: string }) {
  return (
    <Box
      sx={{
        height: '100%',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        bgcolor: background,
      }}
    >
      <CircularProgress />
    </Box>
  );
}
