import { Button } from '@mui/material';
import { useTranslation } from 'react-i18next';

/** The narrow layout's way into the full-screen view, in place of the tabs. */
export function ViewResponseButton({ onClick }: { onClick(): void }) {
  const { t } = useTranslation();
  return (
    <Button variant="outlined" fullWidth onClick={onClick} sx={{ mx: 2, mb: 1, width: 'auto' }}>
      {t('apiExplorer.viewResponse', 'View Response')}
    </Button>
  );
}
