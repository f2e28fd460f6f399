import SearchIcon from '@mui/icons-material/Search';
import { Box, ButtonBase, IconButton, Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { explorerState } from '../../explorer/state/explorerState';

const openPalette = () => explorerState.getState().setSearchOpen(true);

/** Opens the quick-search palette: a search box when wide, an icon button when narrow. */
export function SearchEntry({ narrow }: { narrow: boolean }) {
  const { t } = useTranslation();
  const name = t('globalSearch.placeholder', 'Search requests, collections, environments…');
  if (narrow)
    return (
      <IconButton size="small" aria-label={name} onClick={openPalette}>
        <SearchIcon fontSize="small" />
      </IconButton>
    );
  return (
    <ButtonBase
      aria-label={name}
      onClick={openPalette}
      sx={{
        // 30 % of the bar between 220 and 420 px; narrower only when the bar is too crowded.
        width: 'clamp(220px, 30vw, 420px)',
        maxWidth: '100%',
        minWidth: 0,
        height: 32,
        px: 1.25,
        gap: 1,
        justifyContent: 'flex-start',
        border: 1,
        borderColor: 'divider',
        borderRadius: 1.5,
        bgcolor: 'action.hover',
        color: 'text.disabled',
        '&:hover': { borderColor: 'text.secondary' },
        '&.Mui-focusVisible': { outline: 2, outlineColor: 'primary.main' },
      }}
    >
      <SearchIcon fontSize="small" />
      <Typography variant="body2" noWrap sx={{ flex: 1, textAlign: 'start', color: 'text.disabled' }}>
        {name}
      </Typography>
      <Box
        component="kbd"
        sx={{
          fontFamily: 'inherit',
          fontSize: 11,
          px: 0.75,
          py: 0.25,
          border: 1,
          borderColor: 'divider',
          borderRadius: 0.75,
          color: 'text.secondary',
        }}
      >
        ⌘K
      </Box>
    </ButtonBase>
  );
}
