import AppleIcon from '@mui/icons-material/Apple';
import DownloadIcon from '@mui/icons-material/Download';
import MicrosoftIcon from '@mui/icons-material/Microsoft';
import { Box, Button, Chip, Dialog, DialogContent, DialogTitle, Stack, Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { downloadInstaller } from './downloads';

function PlatformText({ title, hint }: { title: string; hint?: string }) {
  return (
    <Box sx={{ flex: 1, textAlign: 'start' }}>
      <Typography variant="body2" sx={{ fontWeight: 600 }}>
        {title}
      </Typography>
      {hint && (
        <Typography variant="caption" color="text.secondary">
          {hint}
        </Typography>
      )}
    </Box>
  );
}

export function DownloadAppDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <Dialog open={open} onClose={onClose} maxWidth="xs" fullWidth>
      <DialogTitle>{t('downloadApp.title', 'Download the desktop app')}</DialogTitle>
      <DialogContent>
        <Typography variant="body2" color="text.secondary" sx={{ mb: 2 }}>
          {t('downloadApp.subtitle', 'Send requests to any API without CORS restrictions.')}
        </Typography>
        <Stack spacing={1.5}>
          <Button
            variant="outlined"
            fullWidth
            startIcon={<MicrosoftIcon />}
            endIcon={<DownloadIcon />}
            sx={{ justifyContent: 'flex-start', textTransform: 'none' }}
            onClick={() => {
              void downloadInstaller();
              onClose();
            }}
          >
            <PlatformText
              title={t('downloadApp.windows', 'Windows')}
              hint={t('downloadApp.windowsHint', 'Windows 10 and later')}
            />
          </Button>
          <Button
            variant="outlined"
            fullWidth
            disabled
            startIcon={<AppleIcon />}
            sx={{ justifyContent: 'flex-start', textTransform: 'none' }}
          >
            <PlatformText title={t('downloadApp.macos', 'macOS')} />
            <Chip size="small" label={t('downloadApp.comingSoon', 'Coming soon')} />
          </Button>
        </Stack>
      </DialogContent>
    </Dialog>
  );
}
