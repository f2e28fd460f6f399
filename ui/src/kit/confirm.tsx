// The one yes/no dialog of the program: `confirm` asks, `ConfirmDialog` (mounted once) shows.
import { Button, Dialog, DialogActions, DialogContent, DialogContentText, DialogTitle } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { create } from 'zustand';

export interface ConfirmOptions {
  title: string;
  message?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  destructive?: boolean;
}

interface ConfirmState {
  open: boolean;
  options: ConfirmOptions | null;
  resolver: ((answer: boolean) => void) | null;
  respond(answer: boolean): void;
}

export const useConfirmStore = create<ConfirmState>((set, get) => ({
  open: false,
  options: null,
  resolver: null,
  respond: (answer) => {
    const { resolver } = get();
    set({ open: false, resolver: null });
    resolver?.(answer);
  },
}));

/** Completes with true only when the user presses the confirm button. */
export function confirm(options: ConfirmOptions): Promise<boolean> {
  return new Promise((resolve) => useConfirmStore.setState({ open: true, options, resolver: resolve }));
}

export function ConfirmDialog() {
  const { t } = useTranslation();
  const { open, options, respond } = useConfirmStore();
  return (
    <Dialog open={open} onClose={() => respond(false)} maxWidth="xs" fullWidth>
      {options && (
        <>
          <DialogTitle>{options.title}</DialogTitle>
          {options.message && (
            <DialogContent>
              <DialogContentText variant="body2">{options.message}</DialogContentText>
            </DialogContent>
          )}
          <DialogActions>
            <Button onClick={() => respond(false)}>
              {options.cancelLabel ?? t('common.cancel', 'Cancel')}
            </Button>
            <Button
              variant="contained"
              color={options.destructive ? 'error' : 'primary'}
              onClick={() => respond(true)}
              autoFocus
            >
              {options.confirmLabel ?? t('common.confirm', 'Confirm')}
            </Button>
          </DialogActions>
        </>
      )}
    </Dialog>
  );
}
