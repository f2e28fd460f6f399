import CreateNewFolderOutlinedIcon from '@mui/icons-material/CreateNewFolderOutlined';
import LibraryAddOutlinedIcon from '@mui/icons-material/LibraryAddOutlined';
import NoteAddOutlinedIcon from '@mui/icons-material/NoteAddOutlined';
import { Divider, List, ListItemButton, ListItemIcon, ListItemText } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router';
import { useCreateNewDialog, type CreateNewTab } from '../../explorer/dialogs/createNewDialogStore';
import { AREAS, entrySelected, onExplorerPath } from './areas';
import { AreaIcon } from './AreaIcon';

const CREATE_ENTRIES: readonly { tab: CreateNewTab; key: string; text: string; icon: React.ReactNode }[] = [
  {
    tab: 'collection',
    key: 'apiExplorer.newCollection',
    text: 'New Collection',
    icon: <LibraryAddOutlinedIcon fontSize="small" />,
  },
  {
    tab: 'folder',
    key: 'apiExplorer.newFolder',
    text: 'New Folder',
    icon: <CreateNewFolderOutlinedIcon fontSize="small" />,
  },
  {
    tab: 'request',
    key: 'apiExplorer.newRequest',
    text: 'New Request',
    icon: <NoteAddOutlinedIcon fontSize="small" />,
  },
];

/** The areas and the create entries; every choice closes the popover or drawer holding it. */
export function NavigationMenu({ onChoose }: { onChoose: () => void }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const openCreateNew = useCreateNewDialog((state) => state.openDialog);
  return (
    <List sx={{ width: 240 }} component="nav" aria-label={t('common.menu', 'Menu')}>
      {AREAS.map((area) => {
        const selected = entrySelected(pathname, area.path);
        return (
          <ListItemButton
            key={area.path}
            selected={selected}
            aria-current={selected ? 'page' : undefined}
            onClick={() => {
              onChoose();
              navigate(area.path);
            }}
            sx={{
              borderLeft: 3,
              borderColor: selected ? 'primary.main' : 'transparent',
              color: selected ? 'primary.main' : undefined,
            }}
          >
            <ListItemIcon sx={{ minWidth: 36, color: selected ? 'primary.main' : undefined }}>
              <AreaIcon path={area.path} color="inherit" />
            </ListItemIcon>
            <ListItemText
              primary={t(area.titleKey, area.title)}
              slotProps={{ primary: { sx: { fontWeight: selected ? 700 : undefined } } }}
            />
          </ListItemButton>
        );
      })}
      <Divider sx={{ my: 1 }} />
      {CREATE_ENTRIES.map((entry) => (
        <ListItemButton
          key={entry.tab}
          onClick={() => {
            onChoose();
            if (!onExplorerPath(pathname)) navigate('/api-explorer');
            openCreateNew(entry.tab);
          }}
          sx={{ borderLeft: 3, borderColor: 'transparent' }}
        >
          <ListItemIcon sx={{ minWidth: 36 }}>{entry.icon}</ListItemIcon>
          <ListItemText primary={t(entry.key, entry.text)} />
        </ListItemButton>
      ))}
    </List>
  );
}
