import DnsOutlinedIcon from '@mui/icons-material/DnsOutlined';
import { Box, Button, Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';

export type Placeholder = 'empty' | 'select' | 'failed';

interface DetailPlaceholderProps {
  kind: Placeholder;
  canAdd: boolean;
  onAdd(): void;
  onRetry(): void;
}

/** The detail panel with no endpoint selected. A failed load says so; it never reads as "no endpoints". */
export function DetailPlaceholder({ kind, canAdd, onAdd, onRetry }: DetailPlaceholderProps) {
  const { t } = useTranslation();
  const text = {
    empty: t('mockServer.empty', 'No endpoints yet. Add your first mock endpoint to get started.'),
    select: t('mockServer.selectEndpoint', 'Select an endpoint to see its URL and response.'),
    failed: t('mockServer.endpointsLoadError', 'Could not load the endpoints.'),
  }[kind];
  return (
    <Box
      sx={{
        height: '100%',
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 2,
        p: 3,
        textAlign: 'center',
      }}
      data-testid="detail-placeholder"
    >
      <DnsOutlinedIcon sx={{ fontSize: 64 }} color="disabled" />
      <Typography color={kind === 'failed' ? 'error' : 'text.secondary'}>{text}</Typography>
      <Box sx={{ display: 'flex', gap: 1 }}>
        {kind === 'failed' && (
          <Button variant="outlined" onClick={onRetry}>
            {t('mockServer.retry', 'Retry')}
          </Button>
        )}
        <Button variant="contained" disabled={!canAdd} onClick={onAdd}>
          {t('mockServer.addEndpoint', 'Add Endpoint')}
        </Button>
      </Box>
    </Box>
  );
}
