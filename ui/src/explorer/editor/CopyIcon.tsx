import CheckIcon from '@mui/icons-material/Check';
import type { ReactElement } from 'react';

/** The button's own icon, or a green check mark while its copy is confirmed. */
export function CopyIcon({ copied, icon }: { copied: boolean; icon: ReactElement }) {
  return copied ? <CheckIcon fontSize="small" sx={{ color: 'success.main' }} /> : icon;
}
