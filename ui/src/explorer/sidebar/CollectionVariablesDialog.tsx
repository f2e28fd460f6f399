import { Button, Dialog, DialogActions, DialogContent, DialogTitle, Typography } from '@mui/material';
import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { KeyValueEditor } from '../../kit/rows/KeyValueEditor';
import { show } from '../../kit/notification';
import { useWorkspaceActions } from '../../workspace/actions';
import { copyRecord } from '../../workspace/copy';
import type { Collection, KeyValueRow } from '../../workspace/records';
import { ExplorerVariablesProvider } from '../variables/ExplorerVariablesProvider';

export interface CollectionVariablesDialogProps {
  /** The collection whose variables are edited; null keeps the dialog closed. */
  collection: Collection | null;
  onClose(): void;
}

/** Edits a collection's variables; closing saves what was changed. */
export function CollectionVariablesDialog({ collection, onClose }: CollectionVariablesDialogProps) {
  // Mounted afresh for each opening and each collection, so the copy starts from what is stored.
  return collection && <VariablesDialog key={collection.id} collection={collection} onClose={onClose} />;
}

function VariablesDialog({ collection, onClose }: { collection: Collection; onClose(): void }) {
  const { t } = useTranslation();
  const { saveCollection } = useWorkspaceActions();
  const [rows, setRows] = useState<KeyValueRow[]>(() => copyRecord(collection.variables));
  const [modified, setModified] = useState(false);
  // What the handlers below must see even before the next render: a field commits on blur,
  // and closing blurs the field it closes over.
  const latest = useRef({ rows, modified });

  function edit(next: KeyValueRow[]) {
    latest.current = { rows: next, modified: true };
    setRows(next);
    setModified(true);
  }

  async function save(): Promise<boolean> {
    const saving = latest.current.rows;
    try {
      await saveCollection({ ...collection, variables: saving });
    } catch (error) {
      console.error('[API Explorer] saving the collection variables failed:', error);
      show(t('apiExplorer.collectionVariablesSaveFailed', 'The variables could not be saved.'), 'error');
      return false;
    }
    // An edit made while the write was under way stays marked for the next save.
    if (latest.current.rows === saving) {
      latest.current = { rows: saving, modified: false };
      setModified(false);
    }
    return true;
  }

  async function close() {
    if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
    if (!latest.current.modified || (await save())) onClose();
  }

  return (
    <Dialog open onClose={() => void close()} maxWidth="sm" fullWidth>
      <DialogTitle>
        {t('apiExplorer.collectionVariables', 'Collection Variables')}
        <Typography component="span" variant="inherit" sx={{ color: 'text.secondary' }}>
          {` — ${collection.name}`}
        </Typography>
      </DialogTitle>
      <DialogContent>
        <Typography variant="body2" sx={{ color: 'text.secondary', mb: 1.5 }}>
          {t(
            'apiExplorer.collectionVariablesHint',
            'Variables defined here are available as {{key}} in all requests of this collection. Environment variables take precedence.',
            // The placeholder is shown as written, not filled in.
            { key: '{{key}}' },
          )}
        </Typography>
        <ExplorerVariablesProvider collectionId={collection.id}>
          <KeyValueEditor rows={rows} onChange={edit} />
        </ExplorerVariablesProvider>
      </DialogContent>
      <DialogActions>
        <Button onClick={() => void close()}>{t('common.close', 'Close')}</Button>
        <Button variant="contained" disabled={!modified} onClick={() => void save()}>
          {t('common.save', 'Save')}
        </Button>
      </DialogActions>
    </Dialog>
  );
}
