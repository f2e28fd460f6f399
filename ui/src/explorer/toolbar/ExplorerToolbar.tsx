import CreateNewFolderOutlinedIcon from '@mui/icons-material/CreateNewFolderOutlined';
import LibraryAddOutlinedIcon from '@mui/icons-material/LibraryAddOutlined';
import NoteAddOutlinedIcon from '@mui/icons-material/NoteAddOutlined';
import { Stack } from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useWorkspaceActions } from '../../workspace/actions';
import { newCollection } from '../../workspace/factories';
import { useCreateNewDialog } from '../dialogs/createNewDialogStore';
import { NameDialog } from '../dialogs/NameDialog';
import { ImportPostmanButton } from '../import/ImportPostmanButton';
import { SettingsMenu } from './SettingsMenu';
import { ToolbarButton } from './ToolbarButton';
import { useNewRequest } from './useNewRequest';

/** The explorer's create, settings and import buttons, shown in the header bar. */
export function ExplorerToolbar() {
  const { t } = useTranslation();
  const [naming, setNaming] = useState(false);
  const { saveCollection } = useWorkspaceActions();
  const openCreateNew = useCreateNewDialog((state) => state.openDialog);
  const newRequest = useNewRequest();
  return (
    <Stack direction="row" spacing={0.5} sx={{ alignItems: 'center' }}>
      <ToolbarButton label={t('apiExplorer.newCollection', 'New Collection')} onClick={() => setNaming(true)}>
        <LibraryAddOutlinedIcon fontSize="small" />
      </ToolbarButton>
      <ToolbarButton label={t('apiExplorer.newFolder', 'New Folder')} onClick={() => openCreateNew('folder')}>
        <CreateNewFolderOutlinedIcon fontSize="small" />
      </ToolbarButton>
      <ToolbarButton label={t('apiExplorer.newRequest', 'New Request')} onClick={() => void newRequest()}>
        <NoteAddOutlinedIcon fontSize="small" />
      </ToolbarButton>
      <SettingsMenu />
      <ImportPostmanButton />
      <NameDialog
        open={naming}
        title={t('apiExplorer.newCollection', 'New Collection')}
        initialName=""
        onSubmit={async (name) => void (await saveCollection(newCollection(name)))}
        onClose={() => setNaming(false)}
      />
    </Stack>
  );
}
