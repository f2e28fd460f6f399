import { useDraggable, useDroppable } from '@dnd-kit/core';
import ChevronLeft from '@mui/icons-material/ChevronLeft';
import ChevronRight from '@mui/icons-material/ChevronRight';
import ExpandMore from '@mui/icons-material/ExpandMore';
import MoreVert from '@mui/icons-material/MoreVert';
import { Box, IconButton, Tooltip, Typography, alpha, useTheme, type Theme } from '@mui/material';
import { memo, useCallback, type KeyboardEvent, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { targetOfItem, type DropTarget } from './dropRules';
import { RenameField } from './RenameField';
import { RECORDING_GREEN, RowIcon } from './RowIcon';
import { rowHeight, type TreeRow as Row } from './treeRows';
import { useRowName } from './useRowName';

const UNIT = 8;
/** Where each level's content starts, in spacing units from the start edge. */
const INDENT = [1.5, 3.5, 5.5];

export interface RowHandlers {
  /** Click or Enter: opens a request, toggles a collection or folder. */
  activate(row: Row): void;
  startRename(row: Row): void;
  openMenu(row: Row, anchor: HTMLElement): void;
  /** The inline rename ended: the text to commit, or null when cancelled. */
  finishRename(row: Row, text: string | null): void;
}

export interface TreeRowProps {
  row: Row;
  /** The active request, or the active collection (its name is bold). */
  active: boolean;
  /** Revealed from the quick search just now. */
  highlighted: boolean;
  renaming: boolean;
  handlers: RowHandlers;
}

/** The drop id a row registers under: the zone of a collection or folder, a request's own key. */
export function dropIdOf(row: Row): string {
  if (row.kind === 'collection') return `col-drop-${row.record.id}`;
  if (row.kind === 'folder') return `folder-drop-${row.record.id}`;
  return row.key;
}

function dragOverLook(row: Row, theme: Theme) {
  if (row.kind === 'collection')
    return {
      bgcolor: alpha(theme.palette.secondary.main, 0.08),
      outline: `1px dashed ${theme.palette.secondary.main}`,
      outlineOffset: -1,
      '&::before': { bgcolor: 'secondary.main' },
    };
  if (row.kind === 'folder') return { bgcolor: 'action.selected', '&::before': { bgcolor: 'primary.main' } };
  return {};
}

/** One row of the tree; redrawn only when its own record, selection, highlight or drag state changes. */
export const TreeRow = memo(function TreeRow({ row, active, highlighted, renaming, handlers }: TreeRowProps) {
  const { t } = useTranslation();
  const theme = useTheme();
  const drag = useDraggable({ id: row.key, data: { item: row }, disabled: renaming });
  const target: DropTarget = targetOfItem(row);
  const drop = useDroppable({ id: dropIdOf(row), data: { target } });
  const { setNodeRef: setDragRef } = drag;
  const { setNodeRef: setDropRef } = drop;
  const ref = useCallback(
    (node: HTMLElement | null) => {
      setDragRef(node);
      setDropRef(node);
    },
    [setDragRef, setDropRef],
  );
  const over = drop.isOver && drag.active !== null && !drag.isDragging;
  const name = useRowName()(row);
  const container = row.kind !== 'request';

  function onKeyDown(event: KeyboardEvent) {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter') {
      event.preventDefault();
      handlers.activate(row);
    } else if (event.key === 'F2' && row.kind === 'request') handlers.startRename(row);
  }
  function onMore(event: MouseEvent<HTMLElement>) {
    event.stopPropagation();
    handlers.openMenu(row, event.currentTarget);
  }

  return (
    <Box
      ref={ref}
      {...drag.attributes}
      {...(renaming ? {} : drag.listeners)}
      role="treeitem"
      aria-level={row.depth + 1}
      aria-expanded={container ? row.expanded : undefined}
      aria-selected={row.kind === 'request' ? active : undefined}
      aria-label={row.kind === 'request' ? `${row.record.method} ${name}` : name}
      aria-roledescription={undefined}
      // A row being renamed only stops dragging: it must not read as disabled, which would also
      // disable its name field for assistive technology.
      aria-disabled={undefined}
      data-testid={`tree-${row.kind}-${row.record.id}`}
      // Marks the row a reveal has just brought into view.
      data-revealed={highlighted || undefined}
      tabIndex={0}
      onClick={() => !renaming && handlers.activate(row)}
      onDoubleClick={() => row.kind === 'request' && handlers.startRename(row)}
      onKeyDown={onKeyDown}
      // The recording bar stays at the left edge in both writing directions, so it is kept out of
      // the style sheet that mirrors right to left.
      style={
        row.kind === 'folder' && row.recording ? { boxShadow: `inset 3px 0 0 ${RECORDING_GREEN}` } : undefined
      }
      sx={{
        position: 'relative',
        height: rowHeight(row),
        display: 'flex',
        alignItems: 'center',
        gap: 1,
        paddingInlineStart: `${INDENT[row.depth] * UNIT}px`,
        paddingInlineEnd: 0.5,
        cursor: 'pointer',
        userSelect: 'none',
        opacity: drag.isDragging ? (row.kind === 'request' ? 0.35 : 0.4) : 1,
        bgcolor:
          row.kind === 'request' && active
            ? 'action.selected'
            : row.kind === 'folder' && row.recording
              ? alpha(RECORDING_GREEN, 0.07)
              : undefined,
        '&:hover': { bgcolor: 'action.hover' },
        '&:focus-visible': { outline: `2px solid ${theme.palette.primary.main}`, outlineOffset: -2 },
        '&::before': {
          content: '""',
          position: 'absolute',
          insetInlineStart: 0,
          top: 0,
          bottom: 0,
          width: 3,
        },
        ...(over ? dragOverLook(row, theme) : {}),
        ...(highlighted
          ? {
              bgcolor: 'action.selected',
              outline: `2px solid ${theme.palette.primary.main}`,
              outlineOffset: -2,
            }
          : {}),
      }}
    >
      <Guides depth={row.depth} />
      <RowIcon item={row} expanded={row.expanded} recording={row.recording} highlighted={over} />
      {renaming && row.kind === 'request' ? (
        <RenameField name={row.record.name} onDone={(text) => handlers.finishRename(row, text)} />
      ) : (
        <Tooltip title={name} placement="bottom-start" enterDelay={600} disableInteractive>
          <Typography
            variant="body2"
            noWrap
            sx={{ flex: 1, minWidth: 0, fontWeight: row.kind === 'collection' && active ? 700 : undefined }}
          >
            {name}
          </Typography>
        </Tooltip>
      )}
      {container && <Chevron expanded={row.expanded} rtl={theme.direction === 'rtl'} />}
      <IconButton
        size="small"
        aria-label={t('apiExplorer.moreActions', 'More actions')}
        aria-haspopup="menu"
        onClick={onMore}
        onPointerDown={(event) => event.stopPropagation()}
        onKeyDown={(event) => event.stopPropagation()}
        sx={{ flexShrink: 0 }}
      >
        <MoreVert fontSize="small" />
      </IconButton>
    </Box>
  );
});

function Chevron({ expanded, rtl }: { expanded: boolean; rtl: boolean }) {
  const sx = { fontSize: 18, color: 'text.secondary', flexShrink: 0 } as const;
  if (expanded) return <ExpandMore sx={sx} />;
  return rtl ? <ChevronLeft sx={sx} /> : <ChevronRight sx={sx} />;
}

/** The vertical lines joining the children of an expanded collection and folder. */
function Guides({ depth }: { depth: number }) {
  return (
    <>
      {INDENT.slice(0, depth).map((indent) => (
        <Box
          key={indent}
          aria-hidden
          sx={{
            position: 'absolute',
            top: 0,
            bottom: 0,
            insetInlineStart: (indent + 1) * UNIT,
            width: '1px',
            bgcolor: 'divider',
          }}
        />
      ))}
    </>
  );
}
