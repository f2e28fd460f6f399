import CloseIcon from '@mui/icons-material/Close';
import {
  Button,
  Dialog,
  DialogActions,
  DialogContent,
  DialogTitle,
  IconButton,
  MenuItem,
  Tab,
  Tabs,
  TextField,
} from '@mui/material';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useCollections, useFolders } from '../../workspace/queries';
import { useCreateNewDialog, type CreateNewTab } from './createNewDialogStore';
import { checkCreateNew, EMPTY_FIELDS, type CreateNewCheck, type CreateNewFields } from './createNewForm';
import { useCreatePlan } from './useCreatePlan';

const TABS: { tab: CreateNewTab; key: string; fallback: string }[] = [
  { tab: 'collection', key: 'apiExplorer.newCollection', fallback: 'New Collection' },
  { tab: 'folder', key: 'apiExplorer.newFolder', fallback: 'New Folder' },
  { tab: 'request', key: 'apiExplorer.newRequest', fallback: 'New Request' },
];

/** "Create New": a collection, folder or request from a small form. Mounted once by the page. */
export function CreateNewDialog() {
  const { t } = useTranslation();
  const { open, tab, openDialog, close } = useCreateNewDialog();
  return (
    <Dialog open={open} onClose={close} maxWidth="xs" fullWidth aria-labelledby="create-new-title">
      <DialogTitle id="create-new-title" sx={{ paddingInlineEnd: 6 }}>
        {t('apiExplorer.createNew', 'Create New')}
      </DialogTitle>
      <IconButton
        aria-label={t('common.close', 'Close')}
        onClick={close}
        sx={{ position: 'absolute', top: 8, insetInlineEnd: 8 }}
      >
        <CloseIcon fontSize="small" />
      </IconButton>
      <Tabs value={tab} onChange={(_event, next: CreateNewTab) => openDialog(next)} variant="fullWidth">
        {TABS.map(({ tab: value, key, fallback }) => (
          <Tab key={value} value={value} label={t(key, fallback)} sx={{ textTransform: 'none' }} />
        ))}
      </Tabs>
      {/* A fresh form for every opening and every tab. */}
      {open && <CreateNewForm key={tab} tab={tab} onDone={close} />}
    </Dialog>
  );
}

function CreateNewForm({ tab, onDone }: { tab: CreateNewTab; onDone(): void }) {
  const { t } = useTranslation();
  const [fields, setFields] = useState<CreateNewFields>(EMPTY_FIELDS);
  const [check, setCheck] = useState<CreateNewCheck | null>(null);
  const [saving, setSaving] = useState(false);
  const create = useCreatePlan();
  const invalid = check && !check.valid ? check.invalid : {};
  const invalidText = t('apiExplorer.invalidInput', 'Invalid input');

  const change = (patch: Partial<CreateNewFields>) => {
    setFields((current) => ({ ...current, ...patch }));
    setCheck(null);
  };

  async function submit(event: FormEvent) {
    event.preventDefault();
    const result = checkCreateNew(tab, fields);
    setCheck(result);
    if (!result.valid || saving) return;
    setSaving(true);
    try {
      await create(result.plan);
      onDone();
    } catch (error) {
      // A failed local write leaves the lists as they were; the form stays for another try.
      console.error('[API Explorer] create failed:', error);
    } finally {
      setSaving(false);
    }
  }

  const nameLabel =
    tab === 'collection'
      ? t('apiExplorer.collectionName', 'Collection Name')
      : tab === 'folder'
        ? t('apiExplorer.folderName', 'Folder Name')
        : t('apiExplorer.requestName', 'Request Name');

  return (
    <form onSubmit={(event) => void submit(event)} noValidate>
      <DialogContent sx={{ display: 'flex', flexDirection: 'column', gap: 2 }}>
        <TextField
          autoFocus
          required
          fullWidth
          margin="dense"
          label={nameLabel}
          value={fields.name}
          onChange={(event) => change({ name: event.target.value })}
          error={Boolean(invalid.name)}
          helperText={invalid.name ? invalidText : undefined}
        />
        {tab === 'folder' && (
          <CollectionChoice
            required
            value={fields.collectionId}
            onChange={(collectionId) => change({ collectionId })}
            error={Boolean(invalid.collectionId)}
            helperText={invalid.collectionId ? invalidText : undefined}
          />
        )}
        {tab === 'request' && (
          <>
            <CollectionChoice
              value={fields.collectionId}
              onChange={(collectionId) => change({ collectionId, folderId: '' })}
            />
            <FolderChoice
              collectionId={fields.collectionId}
              value={fields.folderId}
              onChange={(folderId) => change({ folderId })}
            />
          </>
        )}
      </DialogContent>
      <DialogActions>
        <Button onClick={onDone}>{t('common.cancel', 'Cancel')}</Button>
        <Button type="submit" variant="contained" disabled={saving}>
          {t('apiExplorer.create', 'Create')}
        </Button>
      </DialogActions>
    </form>
  );
}

interface ChoiceProps {
  value: string;
  onChange(id: string): void;
  required?: boolean;
  error?: boolean;
  helperText?: string;
}

/** The folder's collection (required) or the request's (optional, first choice "No Collection"). */
function CollectionChoice({ value, onChange, required, error, helperText }: ChoiceProps) {
  const { t } = useTranslation();
  const { data: collections = [] } = useCollections();
  return (
    <TextField
      select
      fullWidth
      required={required}
      label={
        required
          ? t('apiExplorer.collection', 'Collection')
          : t('apiExplorer.collectionOptional', 'Collection (optional)')
      }
      value={value}
      onChange={(event) => onChange(event.target.value)}
      error={error}
      helperText={helperText}
    >
      {!required && (
        <MenuItem value="">
          <em>{t('apiExplorer.noCollection', 'No Collection')}</em>
        </MenuItem>
      )}
      {collections.map((collection) => (
        <MenuItem key={collection.id} value={collection.id}>
          {collection.name}
        </MenuItem>
      ))}
    </TextField>
  );
}

/** Offered only when the chosen collection has folders. */
function FolderChoice({ collectionId, value, onChange }: ChoiceProps & { collectionId: string }) {
  const { t } = useTranslation();
  const { data: folders = [] } = useFolders(collectionId || null);
  if (!collectionId || folders.length === 0) return null;
  return (
    <TextField
      select
      fullWidth
      label={t('apiExplorer.folderOptional', 'Folder (optional)')}
      value={value}
      onChange={(event) => onChange(event.target.value)}
    >
      <MenuItem value="">
        <em>{t('apiExplorer.noFolder', 'No Folder')}</em>
      </MenuItem>
      {folders.map((folder) => (
        <MenuItem key={folder.id} value={folder.id}>
          {folder.name}
        </MenuItem>
      ))}
    </TextField>
  );
}
