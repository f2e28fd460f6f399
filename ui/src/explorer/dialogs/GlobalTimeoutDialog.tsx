import TimerOutlinedIcon from '@mui/icons-material/TimerOutlined';
import {
  Button,
  Dialog,
  DialogActions,
  DialogContent,
  DialogTitle,
  InputAdornment,
  Stack,
  TextField,
  Typography,
} from '@mui/material';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import {
  DEFAULT_TIMEOUT_SECONDS,
  globalTimeoutFieldText,
  globalTimeoutFromField,
  writeGlobalTimeout,
} from '../../lib/settings';

/** The time-out of every request that has none of its own; nothing is stored before Save. */
export function GlobalTimeoutDialog({ onClose }: { onClose(): void }) {
  const { t } = useTranslation();
  const [text, setText] = useState(globalTimeoutFieldText);

  function save(event: FormEvent) {
    event.preventDefault();
    writeGlobalTimeout(globalTimeoutFromField(text));
    onClose();
  }

  return (
    <Dialog open onClose={onClose} maxWidth="xs" fullWidth aria-labelledby="global-timeout-title">
      {/* Not the browser's checks of min and step: an entry they would refuse is stored as the default. */}
      <form noValidate onSubmit={save}>
        <DialogTitle id="global-timeout-title">
          <Stack direction="row" spacing={1} sx={{ alignItems: 'center' }}>
            <TimerOutlinedIcon fontSize="small" />
            <span>{t('apiExplorer.globalTimeout', 'Global Timeout')}</span>
          </Stack>
        </DialogTitle>
        <DialogContent>
          <Typography variant="body2" sx={{ color: 'text.secondary', mb: 2 }}>
            {t(
              'apiExplorer.globalTimeoutHint',
              'Default: 4800 s (80 min). Leave empty to disable timeout entirely.',
            )}
          </Typography>
          <TextField
            autoFocus
            fullWidth
            size="small"
            type="number"
            label={t('apiExplorer.timeoutSeconds', 'Timeout')}
            placeholder={String(DEFAULT_TIMEOUT_SECONDS)}
            value={text}
            onChange={(event) => setText(event.target.value)}
            slotProps={{
              htmlInput: { min: 1, step: 1 },
              input: {
                endAdornment: (
                  <InputAdornment position="end">{t('apiExplorer.secondsUnit', 's')}</InputAdornment>
                ),
              },
            }}
          />
        </DialogContent>
        <DialogActions>
          <Button onClick={onClose}>{t('common.cancel', 'Cancel')}</Button>
          <Button variant="contained" type="submit">
            {t('common.save', 'Save')}
          </Button>
        </DialogActions>
      </form>
    </Dialog>
  );
}
