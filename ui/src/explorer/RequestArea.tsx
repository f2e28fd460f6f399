import { Box, Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { MethodLabel } from '../kit/MethodLabel';
import { useExplorerState } from './state/explorerState';

/** The open request's place in the page: its method and name, or a hint when none is open. */
export function RequestArea() {
  const { t } = useTranslation();
  const draft = useExplorerState((state) => state.draftRequest);
  if (!draft)
    return (
      <Box sx={{ height: '100%', display: 'grid', placeItems: 'center', p: 3 }}>
        <Typography color="text.secondary">
          {t('apiExplorer.noRequestSelected', 'Select a request from the sidebar')}
        </Typography>
      </Box>
    );
  return (
    <Box
      data-testid="open-request"
      sx={{ display: 'flex', alignItems: 'center', gap: 1.5, p: 2, borderBottom: 1, borderColor: 'divider' }}
    >
      <MethodLabel method={draft.method} />
      <Typography variant="h6" component="h2" noWrap>
        {draft.name}
      </Typography>
    </Box>
  );
}
