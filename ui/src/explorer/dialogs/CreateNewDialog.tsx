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

interface ChoiceFieldProps extends ChoiceProps {
  label: string;
  options: readonly { id: string; name: string }[];
  /** The first choice, standing for none (the empty id); absent for a required choice. */
  noneLabel?: string;
}

function ChoiceField({ label, options, noneLabel, value, onChange, ...marks }: ChoiceFieldProps) {
  return (
    <TextField
      select
      fullWidth
      label={label}
      value={value}
      onChange={(event) => onChange(event.target.value)}
      {...marks}
    >
      {noneLabel !== undefined && (
        <MenuItem value="">
          <em>{noneLabel}</em>
        </MenuItem>
      )}
      {options.map((option) => (
        <MenuItem key={option.id} value={option.id}>
          {option.name}
        </MenuItem>
      ))}
    </TextField>
  );
}

/** The folder's collection (required) or the request's (optional, first choice "No Collection"). */
function CollectionChoice(props: ChoiceProps) {
  const { t } = useTranslation();
  const { data: collections = [] } = useCollections();
  return props.required ? (
    <ChoiceField {...props} label={t('apiExplorer.collection', 'Collection')} options={collections} />
  ) : (
    <ChoiceField
      {...props}
      label={t('apiExplorer.collectionOptional', 'Collection (optional)')}
      options={collections}
      noneLabel={t('apiExplorer.noCollection', 'No Collection')}
    />
  );
}

/** Offered only when the chosen collection has folders. */
function FolderChoice({ collectionId, ...props }: ChoiceProps & { collectionId: string }) {
  const { t } = useTranslation();
  const { data: folders = [] } = useFolders(collectionId || null);
  if (!collectionId || folders.length === 0) return null;
  return (
    <ChoiceField
      {...props}
      label={t('apiExplorer.folderOptional', 'Folder (optional)')}
      options={folders}
      noneLabel={t('apiExplorer.noFolder', 'No Folder')}
    />
  );
}
