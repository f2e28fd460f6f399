import {
  DndContext,
  DragOverlay,
  PointerSensor,
  closestCenter,
  useDroppable,
  useSensor,
  useSensors,
  type DragEndEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { Box, Typography } from '@mui/material';
import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';
import { useCallback, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useWorkspaceActions } from '../../workspace/actions';
import type { Collection, Folder } from '../../workspace/records';
import { NameDialog } from '../dialogs/NameDialog';
import { useExplorerState } from '../state/explorerState';
import { CollectionVariablesDialog } from './CollectionVariablesDialog';
import { DragCard } from './DragCard';
import {
  UNCOLLECTED_DROP,
  UNCOLLECTED_LIST,
  UNCOLLECTED_ZONE,
  dropEffect,
  performDrop,
  type DragItem,
  type DropTarget,
} from './dropRules';
import { RowMenu, type MenuChoices } from './RowMenu';
import { TreeRow, type RowHandlers } from './TreeRow';
import { ROW_HEIGHT, rowHeight, type FlatTree, type TreeRow as Row } from './treeRows';
import type { Collapsed } from './useCollapsed';
import { useReveal } from './useReveal';
import { useRowName } from './useRowName';
import { useTreeActions } from './useTreeActions';

type NameEdit = { kind: 'folder'; record: Folder } | { kind: 'collection'; record: Collection };

const logFailure = (error: unknown) => console.error('[API Explorer]', error);

/** The tree itself: a windowed list of rows with drag and drop, menus and the dialogs they open. */
export function SidebarTree({ tree, collapsed }: { tree: FlatTree; collapsed: Collapsed }) {
  const { t } = useTranslation();
  const { rows, lists } = tree;
  const actions = useTreeActions(collapsed);
  const writeActions = useWorkspaceActions();
  const rowName = useRowName();
  const activeRequestId = useExplorerState((state) => state.activeRequestId);
  const activeCollectionId = useExplorerState((state) => state.activeCollectionId);
  const [renamingKey, setRenamingKey] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ row: Row; anchor: HTMLElement; open: boolean } | null>(null);
  const [nameEdit, setNameEdit] = useState<NameEdit | null>(null);
  const [variablesOf, setVariablesOf] = useState<Collection | null>(null);
  const [dragged, setDragged] = useState<Row | null>(null);

  const scroller = useRef<HTMLDivElement>(null);
  const draggedIndex = dragged ? rows.findIndex((row) => row.key === dragged.key) : -1;
  // The dragged row stays mounted while it is scrolled away, so the drag goes on.
  const rangeExtractor = useCallback(
    (range: Range) => {
      const indexes = defaultRangeExtractor(range);
      return draggedIndex < 0 || indexes.includes(draggedIndex)
        ? indexes
        : [...indexes, draggedIndex].sort((a, b) => a - b);
    },
    [draggedIndex],
  );
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: (index) => rowHeight(rows[index]),
    getItemKey: (index) => rows[index].key,
    overscan: 8,
    rangeExtractor,
  });
  const highlightedKey = useReveal(rows, collapsed.expand, (index) =>
    virtualizer.scrollToIndex(index, { align: 'center', behavior: 'smooth' }),
  );

  // Kept in a ref so the handlers stay the same object and rows are not redrawn for them.
  const current = useRef({ actions, rows });
  current.current = { actions, rows };
  const handlers = useMemo<RowHandlers>(
    () => ({
      activate(row) {
        const { actions: act } = current.current;
        if (row.kind === 'request') act.openRequest(row.record);
        else if (row.kind === 'folder') act.toggleFolder(row.record);
        else act.toggleCollection(row.record);
      },
      startRename: (row) => setRenamingKey(row.key),
      openMenu: (row, anchor) => setMenu({ row, anchor, open: true }),
      finishRename(row, text) {
        setRenamingKey(null);
        if (text !== null && row.kind === 'request')
          current.current.actions.renameRequest(row.record, text).catch(logFailure);
      },
    }),
    [],
  );
  const choices: MenuChoices = {
    rename(row) {
      if (row.kind === 'request') setRenamingKey(row.key);
      else
        setNameEdit(
          row.kind === 'folder'
            ? { kind: 'folder', record: row.record }
            : { kind: 'collection', record: row.record },
        );
    },
    duplicate: (row) => row.kind === 'request' && void actions.duplicateRequest(row.record).catch(logFailure),
    variables: (row) => row.kind === 'collection' && setVariablesOf(row.record),
    newFolder: (row) => row.kind === 'collection' && void actions.newFolderIn(row.record).catch(logFailure),
    newRequest(row) {
      const created =
        row.kind === 'folder'
          ? actions.newRequestIn(row.record)
          : row.kind === 'collection'
            ? actions.newRequestInCollection(row.record)
            : null;
      created?.catch(logFailure);
    },
    remove(row) {
      const removed =
        row.kind === 'request'
          ? actions.deleteRequest(row.record)
          : row.kind === 'folder'
            ? actions.deleteFolder(row.record)
            : actions.deleteCollection(row.record);
      removed.catch(logFailure);
    },
  };

  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 6 } }));
  function onDragStart({ active }: DragStartEvent) {
    setDragged((active.data.current as { item: Row }).item);
  }
  function onDragEnd({ active, over }: DragEndEvent) {
    setDragged(null);
    const item = (active.data.current as { item: DragItem }).item;
    const target = (over?.data.current as { target: DropTarget } | undefined)?.target ?? null;
    const effect = dropEffect(item, target, (list) => lists.get(list) ?? []);
    performDrop(effect, writeActions).catch(logFailure);
  }

  const uncollectedCount = lists.get(UNCOLLECTED_LIST)?.length ?? 0;
  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCenter}
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onDragCancel={() => setDragged(null)}
    >
      <Box ref={scroller} sx={{ flex: 1, minHeight: 0, overflow: 'auto' }}>
        {rows.length === 0 ? (
          <Typography variant="body2" color="text.secondary" sx={{ p: 2, textAlign: 'center' }}>
            {t('apiExplorer.noCollections', 'No collections yet')}
          </Typography>
        ) : (
          <Box
            role="tree"
            aria-label={t('apiExplorer.collections', 'Collections')}
            sx={{ position: 'relative', height: virtualizer.getTotalSize() }}
          >
            {uncollectedCount > 0 && <UncollectedZone height={uncollectedCount * ROW_HEIGHT} />}
            {virtualizer.getVirtualItems().map((item) => {
              const row = rows[item.index];
              const active =
                row.kind === 'request'
                  ? row.record.id === activeRequestId
                  : row.kind === 'collection' && row.record.id === activeCollectionId;
              return (
                <Box
                  key={item.key}
                  sx={{ position: 'absolute', top: 0, insetInlineStart: 0, width: '100%' }}
                  style={{ transform: `translateY(${item.start}px)` }}
                >
                  <TreeRow
                    row={row}
                    active={active}
                    highlighted={highlightedKey === row.key}
                    renaming={renamingKey === row.key}
                    handlers={handlers}
                  />
                </Box>
              );
            })}
          </Box>
        )}
      </Box>
      <DragOverlay dropAnimation={null}>
        {dragged && <DragCard row={dragged} name={rowName(dragged)} />}
      </DragOverlay>
      <RowMenu
        row={menu?.row ?? null}
        anchor={menu?.anchor ?? null}
        open={menu?.open ?? false}
        onClose={() => setMenu((shown) => shown && { ...shown, open: false })}
        choices={choices}
      />
      <NameDialog
        open={nameEdit !== null}
        title={
          nameEdit?.kind === 'folder'
            ? t('apiExplorer.renameFolder', 'Rename')
            : t('apiExplorer.renameCollection', 'Rename')
        }
        initialName={nameEdit?.record.name ?? ''}
        onSubmit={async (name) => {
          if (nameEdit?.kind === 'folder') await actions.renameFolder(nameEdit.record, name);
          else if (nameEdit?.kind === 'collection') await actions.renameCollection(nameEdit.record, name);
        }}
        onClose={() => setNameEdit(null)}
      />
      <CollectionVariablesDialog collection={variablesOf} onClose={() => setVariablesOf(null)} />
    </DndContext>
  );
}

/** The drop zone around the uncollected requests, which stand first in the tree. */
function UncollectedZone({ height }: { height: number }) {
  const { setNodeRef, isOver } = useDroppable({ id: UNCOLLECTED_DROP, data: { target: UNCOLLECTED_ZONE } });
  return (
    <Box
      ref={setNodeRef}
      aria-hidden
      sx={{
        position: 'absolute',
        top: 0,
        insetInlineStart: 0,
        width: '100%',
        height,
        ...(isOver
          ? { bgcolor: 'action.selected', outline: 2, outlineColor: 'primary.main', outlineOffset: -2 }
          : {}),
      }}
    />
  );
}
