import { Button, Dialog, DialogActions, DialogContent, DialogTitle, TextField } from '@mui/material';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { requiredName } from './requiredName';

export interface NameDialogProps {
  open: boolean;
  title: string;
  /** The current name; empty for a new collection. */
  initialName: string;
  /** Receives the trimmed, non-blank name; the dialog closes when it resolves. */
  onSubmit(name: string): Promise<void> | void;
  onClose(): void;
}

/** Names a new collection or renames a folder or collection. */
export function NameDialog({ open, title, initialName, onSubmit, onClose }: NameDialogProps) {
  return (
    <Dialog open={open} onClose={onClose} maxWidth="xs" fullWidth>
      {/* Mounted afresh at each opening, so the field starts from the current name every time. */}
      {open && <NameForm title={title} initialName={initialName} onSubmit={onSubmit} onClose={onClose} />}
    </Dialog>
  );
}

function NameForm({ title, initialName, onSubmit, onClose }: Omit<NameDialogProps, 'open'>) {
  const { t } = useTranslation();
  const [name, setName] = useState(initialName);
  const [invalid, setInvalid] = useState(false);
  const [saving, setSaving] = useState(false);

  async function submit(event: FormEvent) {
    event.preventDefault();
    const trimmed = requiredName(name);
    setInvalid(trimmed === null);
    if (trimmed === null || saving) return;
    setSaving(true);
    try {
      await onSubmit(trimmed);
      onClose();
    } catch (error) {
      // A failed local write leaves the lists as they were; the dialog stays open to retry.
      console.error('[API Explorer] saving the name failed:', error);
    } finally {
      setSaving(false);
    }
  }

  return (
    <form onSubmit={(event) => void submit(event)} noValidate>
      <DialogTitle>{title}</DialogTitle>
      <DialogContent>
        <TextField
          autoFocus
          fullWidth
          margin="dense"
          label={t('apiExplorer.collectionName', 'Collection Name')}
          value={name}
          onChange={(event) => {
            setName(event.target.value);
            setInvalid(false);
          }}
          error={invalid}
          helperText={invalid ? t('apiExplorer.invalidInput', 'Invalid input') : undefined}
        />
      </DialogContent>
      <DialogActions>
        <Button onClick={onClose}>{t('common.cancel', 'Cancel')}</Button>
        <Button type="submit" variant="contained" disabled={saving}>
          {t('common.save', 'Save')}
        </Button>
      </DialogActions>
    </form>
  );
}
