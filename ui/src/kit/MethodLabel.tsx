import { Box } from '@mui/material';
import { methodColor } from './methodColors';

/** A request's method as a small bold coloured label, at least `minWidth` pixels wide. */
export function MethodLabel({ method, minWidth = 46 }: { method: string; minWidth?: number }) {
  return (
    <Box
      component="span"
      sx={{
        minWidth,
        flexShrink: 0,
        fontFamily: 'monospace',
        fontSize: 12,
        fontWeight: 700,
        color: methodColor(method) ?? 'text.secondary',
      }}
    >
      {method}
    </Box>
  );
}
