import { Box } from '@mui/material';

/** The product's logo mark, drawn from the page's own icon file. */
export function LogoMark({ size }: { size: number }) {
  return <Box component="img" src="/logo.svg" alt="" width={size} height={size} sx={{ display: 'block' }} />;
}
