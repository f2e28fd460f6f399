import AddIcon from '@mui/icons-material/Add';
import ArrowBackIcon from '@mui/icons-material/ArrowBack';
import { Box, IconButton, Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { mirroredInRtl } from './mirroredInRtl';

interface NarrowViewHeaderProps {
  title: string;
  onBack?: () => void;
  /** The add button's accessible name and action; no button without them. */
  add?: { label: string; onClick(): void };
}

/** The sticky head of a narrow view: back, bold title, add. */
export function NarrowViewHeader({ title, onBack, add }: NarrowViewHeaderProps) {
  const { t } = useTranslation();
  return (
    <Box
      sx={{
        position: 'sticky',
        top: 0,
        zIndex: 1,
        display: 'flex',
        alignItems: 'center',
        gap: 1,
        minHeight: 52,
        paddingInline: 1,
        bgcolor: 'background.paper',
        borderBottom: 1,
        borderColor: 'divider',
      }}
    >
      {onBack && (
        <IconButton aria-label={t('common.back', 'Back')} onClick={onBack}>
          <ArrowBackIcon sx={mirroredInRtl} />
        </IconButton>
      )}
      <Typography component="h2" noWrap sx={{ flex: 1, fontWeight: 700, paddingInlineStart: onBack ? 0 : 1 }}>
        {title}
      </Typography>
      {add && (
        <IconButton aria-label={add.label} onClick={add.onClick} color="primary">
          <AddIcon />
        </IconButton>
      )}
    </Box>
  );
}
