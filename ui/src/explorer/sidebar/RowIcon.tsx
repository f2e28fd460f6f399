import CollectionsBookmarkOutlined from '@mui/icons-material/CollectionsBookmarkOutlined';
import DnsOutlined from '@mui/icons-material/DnsOutlined';
import FiberManualRecord from '@mui/icons-material/FiberManualRecord';
import Folder from '@mui/icons-material/Folder';
import FolderOpen from '@mui/icons-material/FolderOpen';
import { MethodLabel } from '../../kit/MethodLabel';
import { MOCK_REQUESTS } from '../seed/openSeed';
import type { DragItem } from './dropRules';

export const RECORDING_GREEN = '#76ff03';

/** What stands before a row's name: the method, or the collection's or folder's icon. */
export function RowIcon({
  item,
  expanded,
  recording,
  highlighted,
}: {
  item: DragItem;
  expanded: boolean;
  recording: boolean;
  /** A collection shows its icon in the primary colour while expanded or while a drag hovers it. */
  highlighted?: boolean;
}) {
  const sx = { fontSize: 18, flexShrink: 0 } as const;
  if (item.kind === 'request') return <MethodLabel method={item.record.method} minWidth={44} />;
  if (recording) return <FiberManualRecord sx={{ ...sx, color: RECORDING_GREEN }} />;
  if (item.kind === 'folder')
    return expanded ? (
      <FolderOpen sx={{ ...sx, color: 'text.secondary' }} />
    ) : (
      <Folder sx={{ ...sx, color: 'text.secondary' }} />
    );
  if (item.record.name === MOCK_REQUESTS) return <DnsOutlined sx={{ ...sx, color: 'secondary.main' }} />;
  return (
    <CollectionsBookmarkOutlined
      sx={{ ...sx, color: expanded || highlighted ? 'primary.main' : 'text.secondary' }}
    />
  );
}
