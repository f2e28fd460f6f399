import FullscreenIcon from '@mui/icons-material/Fullscreen';
import { Box, CircularProgress, IconButton, Tooltip, Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';
import type { ResponseRecord } from '../../workspace/records';
import type { BodyType } from './bodyType';
import { CopyBodyButton } from './CopyBodyButton';
import { StatusChips } from './StatusChips';

export interface ShownResponse {
  response: ResponseRecord;
  type: BodyType;
}

/** Progress while a send runs; otherwise the chips of the shown response with copy and full screen. */
export function StatusLine({
  shown,
  isExecuting,
  onFullScreen,
}: {
  shown: ShownResponse | null;
  isExecuting: boolean;
  onFullScreen(): void;
}) {
  const { t } = useTranslation();
  return (
    <Box
      sx={{ display: 'flex', alignItems: 'center', gap: 1, px: 2, py: 1, minHeight: 44 }}
      data-testid="response-status-line"
    >
      <Box sx={{ flex: 1, minWidth: 0, display: 'flex', alignItems: 'center', gap: 1 }} aria-live="polite">
        {isExecuting ? (
          <>
            <CircularProgress size={16} />
            <Typography variant="body2">{t('common.loading', 'Loading…')}</Typography>
          </>
        ) : shown ? (
          <StatusChips response={shown.response} type={shown.type} />
        ) : (
          <Typography variant="body2" color="text.secondary">
            {t('apiExplorer.noResponse', 'Send a request to see the response')}
          </Typography>
        )}
      </Box>
      {shown && (
        <>
          <CopyBodyButton body={shown.response.body} />
          <Tooltip title={t('apiExplorer.fullScreen', 'Full screen')}>
            <IconButton
              size="small"
              aria-label={t('apiExplorer.fullScreen', 'Full screen')}
              onClick={onFullScreen}
            >
              <FullscreenIcon fontSize="small" />
            </IconButton>
          </Tooltip>
        </>
      )}
    </Box>
  );
}
