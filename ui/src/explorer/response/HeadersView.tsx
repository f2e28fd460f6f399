import { Box } from '@mui/material';

/** One line per header in the record's order (ascending name): the name bold in the primary colour, then the value. */
export function HeadersView({
  headers,
  nameWidth = 200,
}: {
  headers: Record<string, string>;
  nameWidth?: number;
}) {
  return (
    <Box
      component="dl"
      dir="ltr"
      sx={{ m: 0, fontFamily: 'monospace', fontSize: 13 }}
      data-testid="response-headers"
    >
      {Object.entries(headers).map(([name, value]) => (
        <Box key={name} sx={{ display: 'flex', gap: 2, py: 0.25 }}>
          <Box
            component="dt"
            sx={{ minWidth: nameWidth, fontWeight: 'bold', color: 'primary.main', flexShrink: 0 }}
          >
            {name}
          </Box>
          <Box component="dd" sx={{ m: 0, minWidth: 0, overflowWrap: 'anywhere' }}>
            {value}
          </Box>
        </Box>
      ))}
    </Box>
  );
}
