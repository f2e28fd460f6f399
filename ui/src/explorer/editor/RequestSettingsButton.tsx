import TuneIcon from '@mui/icons-material/Tune';
import { Box, IconButton, InputAdornment, Popover, TextField, Tooltip, Typography } from '@mui/material';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { readGlobalTimeout } from '../../lib/settings';
import { readTimeoutInput } from './timeoutInput';

/** The per-request settings: today the timeout, whose empty field means the global one. */
export function RequestSettingsButton({
  timeout,
  onTimeout,
}: {
  timeout: number | null;
  onTimeout(timeout: number | null): void;
}) {
  const { t } = useTranslation();
  const [anchor, setAnchor] = useState<HTMLElement | null>(null);
  const hint = t('apiExplorer.requestSettings', 'Request settings');
  return (
    <>
      <Tooltip title={hint}>
        <IconButton
          aria-label={hint}
          aria-haspopup="dialog"
          color={timeout !== null ? 'primary' : 'default'}
          onClick={(event) => setAnchor(event.currentTarget)}
        >
          <TuneIcon fontSize="small" />
        </IconButton>
      </Tooltip>
      <Popover
        open={anchor !== null}
        anchorEl={anchor}
        onClose={() => setAnchor(null)}
        anchorOrigin={{ vertical: 'bottom', horizontal: 'right' }}
        transformOrigin={{ vertical: 'top', horizontal: 'right' }}
      >
        {anchor && <TimeoutField timeout={timeout} onTimeout={onTimeout} />}
      </Popover>
    </>
  );
}

/** Mounted with the popover, so each opening starts from the stored value and the current global one. */
function TimeoutField({
  timeout,
  onTimeout,
}: {
  timeout: number | null;
  onTimeout(timeout: number | null): void;
}) {
  const { t } = useTranslation();
  const [text, setText] = useState(timeout === null ? '' : String(timeout));
  const global = readGlobalTimeout();
  return (
    <Box sx={{ p: 2, minWidth: 220, maxWidth: 280 }}>
      <Typography variant="caption" color="text.secondary" component="p" sx={{ mb: 1.5 }}>
        {t('apiExplorer.requestTimeoutHint', 'Per-request timeout. Leave empty to use the global timeout.')}
      </Typography>
      <TextField
        size="small"
        type="number"
        fullWidth
        autoFocus
        label={t('apiExplorer.timeout', 'Timeout')}
        value={text}
        placeholder={global === null ? '—' : String(global)}
        onChange={(event) => {
          setText(event.target.value);
          // A number field reports half-typed or foreign text as empty; that must not clear the timeout.
          if ((event.target as HTMLInputElement).validity?.badInput) return;
          const read = readTimeoutInput(event.target.value);
          if (read.kind === 'set') onTimeout(read.timeout);
        }}
        slotProps={{
          htmlInput: { min: 1, step: 1, 'data-testid': 'request-timeout' },
          inputLabel: { shrink: true },
          input: {
            endAdornment: <InputAdornment position="end">{t('apiExplorer.secondsUnit', 's')}</InputAdornment>,
          },
        }}
      />
    </Box>
  );
}
