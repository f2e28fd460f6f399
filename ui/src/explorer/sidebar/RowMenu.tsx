import { Divider, Menu, MenuItem } from '@mui/material';
import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { TreeRow } from './treeRows';

export interface MenuChoices {
  rename(row: TreeRow): void;
  duplicate(row: TreeRow): void;
  variables(row: TreeRow): void;
  newFolder(row: TreeRow): void;
  newRequest(row: TreeRow): void;
  remove(row: TreeRow): void;
}

type Entry = { key: string; label: string; choose: keyof MenuChoices; danger?: boolean } | 'divider';

/** The "more" menu of one row; one menu serves the whole tree. */
export function RowMenu({
  row,
  anchor,
  open,
  onClose,
  choices,
}: {
  /** The row of the menu, kept while the menu closes. */
  row: TreeRow | null;
  anchor: HTMLElement | null;
  open: boolean;
  onClose(): void;
  choices: MenuChoices;
}) {
  const { t } = useTranslation();
  // Carried out once the menu has closed and given the focus back, so that a rename field or
  // dialog opened by the entry keeps the focus.
  const chosen = useRef<(() => void) | null>(null);
  const entries: Entry[] =
    row?.kind === 'request'
      ? [
          { key: 'rename', label: t('apiExplorer.renameRequest', 'Rename'), choose: 'rename' },
          { key: 'duplicate', label: t('apiExplorer.duplicateRequest', 'Duplicate'), choose: 'duplicate' },
          'divider',
          {
            key: 'delete',
            label: t('apiExplorer.deleteRequest', 'Delete Request'),
            choose: 'remove',
            danger: true,
          },
        ]
      : row?.kind === 'folder'
        ? [
            { key: 'rename', label: t('apiExplorer.renameFolder', 'Rename'), choose: 'rename' },
            { key: 'newRequest', label: t('apiExplorer.newRequest', 'New Request'), choose: 'newRequest' },
            'divider',
            {
              key: 'delete',
              label: t('apiExplorer.deleteFolder', 'Delete Folder'),
              choose: 'remove',
              danger: true,
            },
          ]
        : [
            { key: 'rename', label: t('apiExplorer.renameCollection', 'Rename'), choose: 'rename' },
            {
              key: 'variables',
              label: t('apiExplorer.collectionVariables', { context: 'menu', defaultValue: 'Variables' }),
              choose: 'variables',
            },
            { key: 'newFolder', label: t('apiExplorer.newFolder', 'New Folder'), choose: 'newFolder' },
            { key: 'newRequest', label: t('apiExplorer.newRequest', 'New Request'), choose: 'newRequest' },
            'divider',
            {
              key: 'delete',
              label: t('apiExplorer.deleteCollection', 'Delete Collection'),
              choose: 'remove',
              danger: true,
            },
          ];
  return (
    <Menu
      anchorEl={anchor}
      open={open && Boolean(row && anchor)}
      onClose={onClose}
      slotProps={{
        transition: {
          onExited: () => {
            chosen.current?.();
            chosen.current = null;
          },
        },
      }}
    >
      {entries.map((entry, i) =>
        entry === 'divider' ? (
          <Divider key={`divider-${i}`} />
        ) : (
          <MenuItem
            key={entry.key}
            dense
            sx={entry.danger ? { color: 'error.main' } : undefined}
            onClick={() => {
              if (row) chosen.current = () => choices[entry.choose](row);
              onClose();
            }}
          >
            {entry.label}
          </MenuItem>
        ),
      )}
    </Menu>
  );
}
