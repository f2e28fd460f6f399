import { Box, Button } from '@mui/material';
import { useTranslation } from 'react-i18next';

/** The narrow layout's way into the full-screen view, in place of the tabs. */
export function ViewResponseButton({ onClick }: { onClick(): void }) {
  const { t } = useTranslation();
  return (
    <Box sx={{ px: 2, pb: 1 }}>
      <Button variant="outlined" fullWidth onClick={onClick}>
        {t('apiExplorer.viewResponse', 'View Response')}
      </Button>
    </Box>
  );
}
