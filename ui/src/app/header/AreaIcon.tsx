import ApiIcon from '@mui/icons-material/Api';
import DnsOutlinedIcon from '@mui/icons-material/DnsOutlined';
import type { Area } from './areas';

export function AreaIcon({ path, color }: { path: Area['path']; color?: 'primary' | 'inherit' }) {
  return path === '/mock' ? (
    <DnsOutlinedIcon fontSize="small" color={color} />
  ) : (
    <ApiIcon fontSize="small" color={color} />
  );
}
