import {
  Button,
  CircularProgress,
  Dialog,
  DialogActions,
  DialogContent,
  DialogTitle,
  TextField,
} from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';

export interface NameDialogProps {
  open: boolean;
  title: string;
  fieldLabel: string;
  submitLabel: string;
  /** The text the field holds when the dialog opens. */
  initialName: string;
  running: boolean;
  onSubmit(name: string): void;
  onClose(): void;
}

/** One name field with Cancel and a submit button: New Server, Rename Server, Export as Collection. */
export function NameDialog(props: NameDialogProps) {
  return (
    <Dialog open={props.open} onClose={props.running ? undefined : props.onClose} maxWidth="xs" fullWidth>
      {/* Mounted per opening, so the field is filled anew each time. */}
      {props.open && <NameForm {...props} />}
    </Dialog>
  );
}

function NameForm({
  title,
  fieldLabel,
  submitLabel,
  initialName,
  running,
  onSubmit,
  onClose,
}: NameDialogProps) {
  const { t } = useTranslation();
  const [name, setName] = useState(initialName);
  const blank = name.trim() === '';
  const submit = () => {
    if (!blank && !running) onSubmit(name.trim());
  };
  return (
    <form
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
    >
      <DialogTitle>{title}</DialogTitle>
      <DialogContent>
        <TextField
          autoFocus
          required
          fullWidth
          margin="dense"
          label={fieldLabel}
          value={name}
          onChange={(event) => setName(event.target.value)}
        />
      </DialogContent>
      <DialogActions>
        <Button onClick={onClose} disabled={running}>
          {t('common.cancel', 'Cancel')}
        </Button>
        <Button
          type="submit"
          variant="contained"
          disabled={running || blank}
          startIcon={running ? <CircularProgress size={16} color="inherit" /> : undefined}
        >
          {submitLabel}
        </Button>
      </DialogActions>
    </form>
  );
}
