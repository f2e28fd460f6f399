import { Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';

/** Stands in for the API Explorer and Mockwell screens until they land. */
export function AreaTitle({ titleKey, fallback }: { titleKey: string; fallback: string }) {
  const { t } = useTranslation();
  return (
    <Typography variant="h5" component="h1" sx={{ p: 3 }} data-testid="workspace-screen">
      {t(titleKey, fallback)}
    </Typography>
  );
}
