import { Button, CircularProgress } from '@mui/material';
import { useTranslation } from 'react-i18next';

/** Send, or a progress circle and "..." while a request is running. */
export function SendButton({
  running,
  disabled,
  onSend,
  fill,
}: {
  running: boolean;
  disabled: boolean;
  onSend(): void;
  /** Takes the rest of its line (narrow windows). */
  fill?: boolean;
}) {
  const { t } = useTranslation();
  return (
    <Button
      variant="contained"
      disableElevation
      disabled={disabled || running}
      onClick={onSend}
      aria-busy={running}
      aria-label={t('apiExplorer.sendRequest', 'Send')}
      data-testid="send-request"
      startIcon={running ? <CircularProgress size={14} color="inherit" /> : undefined}
      sx={{ minWidth: 88, flex: fill ? 1 : undefined, flexShrink: 0, fontWeight: 700 }}
    >
      {running ? '...' : t('apiExplorer.sendRequest', 'Send')}
    </Button>
  );
}
