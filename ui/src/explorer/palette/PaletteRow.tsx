import CollectionsBookmarkOutlined from '@mui/icons-material/CollectionsBookmarkOutlined';
import DescriptionOutlined from '@mui/icons-material/DescriptionOutlined';
import Folder from '@mui/icons-material/Folder';
import { Box } from '@mui/material';
import { useEffect, useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { MethodLabel } from '../../kit/MethodLabel';
import type { QuickSearchKind, QuickSearchResult } from './quickSearch';

const AMBER = '#ffb300';

/** A key's name drawn as a small key cap. */
export function KeyHint({ children }: { children: ReactNode }) {
  return (
    <Box
      component="kbd"
      sx={{
        px: 0.5,
        py: 0.125,
        border: 1,
        borderColor: 'divider',
        borderRadius: 0.5,
        fontFamily: 'monospace',
        fontSize: 11,
        color: 'text.secondary',
      }}
    >
      {children}
    </Box>
  );
}

function KindIcon({ kind }: { kind: QuickSearchKind }) {
  const sx = { fontSize: 18, flexShrink: 0 } as const;
  if (kind === 'collection') return <CollectionsBookmarkOutlined sx={{ ...sx, color: 'primary.main' }} />;
  if (kind === 'folder') return <Folder sx={{ ...sx, color: 'text.secondary' }} />;
  if (kind === 'request') return <DescriptionOutlined sx={{ ...sx, color: 'text.secondary' }} />;
  return (
    <Box sx={{ width: 10, height: 10, mx: '4px', borderRadius: '2px', bgcolor: AMBER, flexShrink: 0 }} />
  );
}

function useKindName(kind: QuickSearchKind): string {
  const { t } = useTranslation();
  switch (kind) {
    case 'request':
      return t('globalSearch.kindRequest', 'Request');
    case 'collection':
      return t('globalSearch.kindCollection', 'Collection');
    case 'folder':
      return t('globalSearch.kindFolder', 'Folder');
    case 'environment':
      return t('globalSearch.kindEnvironment', 'Environment');
    case 'env_var':
      return t('globalSearch.kindVariable', 'Variable');
  }
}

/** One hit: icon, method, label over its place, and the kind's name; kept in view while selected. */
export function PaletteRow({
  id,
  result,
  selected,
  onHover,
  onChoose,
}: {
  id: string;
  result: QuickSearchResult;
  selected: boolean;
  onHover(): void;
  onChoose(): void;
}) {
  const { t } = useTranslation();
  const kindName = useKindName(result.kind);
  const row = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (selected) row.current?.scrollIntoView({ block: 'nearest' });
  }, [selected]);
  const sublabel =
    result.variableCount !== undefined
      ? t('globalSearch.variableCount', '{{count}} variables', { count: result.variableCount })
      : result.sublabel;

  return (
    <Box
      ref={row}
      id={id}
      role="option"
      aria-selected={selected}
      onMouseMove={selected ? undefined : onHover}
      onClick={onChoose}
      sx={{
        display: 'flex',
        alignItems: 'center',
        gap: 1.25,
        px: 2,
        py: 0.75,
        cursor: 'pointer',
        bgcolor: selected ? 'action.selected' : 'transparent',
      }}
    >
      <KindIcon kind={result.kind} />
      {result.method !== undefined && <MethodLabel method={result.method} minWidth={48} />}
      <Box sx={{ flex: 1, minWidth: 0 }}>
        <Box
          sx={{
            fontSize: 14,
            fontWeight: result.kind === 'collection' ? 700 : 400,
            overflow: 'hidden',
            textOverflow: 'ellipsis',
            whiteSpace: 'nowrap',
          }}
        >
          {/* Isolated, so a name in another script keeps its order without moving the row's alignment. */}
          <bdi>{result.label}</bdi>
        </Box>
        {sublabel && (
          <Box
            sx={{
              fontFamily: 'monospace',
              fontSize: 12,
              color: 'text.secondary',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
              whiteSpace: 'nowrap',
            }}
          >
            <bdi>{sublabel}</bdi>
          </Box>
        )}
      </Box>
      <Box component="span" sx={{ fontSize: 12, color: 'text.disabled', flexShrink: 0 }}>
        {kindName}
      </Box>
    </Box>
  );
}
