// The one transient notification of the program: `show` from anywhere, `NotificationBar`
// (mounted once) draws it.
import CloseIcon from '@mui/icons-material/Close';
import { Alert, Button, IconButton, Snackbar } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { create } from 'zustand';

export type Severity = 'success' | 'info' | 'warning' | 'error';

export interface NotificationAction {
  label: string;
  onClick(): void;
}

interface NotificationState {
  open: boolean;
  message: string;
  severity: Severity;
  action?: NotificationAction;
  /** Counts `show` calls, so a new message gets its full time even while one is open. */
  serial: number;
}

export const PLAIN_DURATION_MS = 6_000;
export const ACTION_DURATION_MS = 12_000;

export const useNotificationStore = create<NotificationState>(() => ({
  open: false,
  message: '',
  severity: 'info',
  serial: 0,
}));

export function show(message: string, severity: Severity = 'info', action?: NotificationAction): void {
  useNotificationStore.setState((state) => ({
    open: true,
    message,
    severity,
    action,
    serial: state.serial + 1,
  }));
}

export function close(): void {
  useNotificationStore.setState({ open: false });
}

export function NotificationBar() {
  const { t } = useTranslation();
  const { open, message, severity, action, serial } = useNotificationStore();
  return (
    <Snackbar
      key={serial}
      open={open}
      anchorOrigin={{ vertical: 'bottom', horizontal: 'center' }}
      autoHideDuration={action ? ACTION_DURATION_MS : PLAIN_DURATION_MS}
      onClose={(_event, reason) => {
        if (reason !== 'clickaway') close();
      }}
    >
      <Alert
        variant="filled"
        severity={severity}
        onClose={action ? undefined : close}
        action={
          action && (
            <>
              <Button
                color="inherit"
                size="small"
                sx={{ fontWeight: 700 }}
                onClick={() => {
                  action.onClick();
                  close();
                }}
              >
                {action.label}
              </Button>
              <IconButton
                size="small"
                color="inherit"
                aria-label={t('common.close', 'Close')}
                onClick={close}
              >
                <CloseIcon fontSize="small" />
              </IconButton>
            </>
          )
        }
      >
        {message}
      </Alert>
    </Snackbar>
  );
}
