import { Box, ButtonBase } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router';
import { AREAS, type Area } from './areas';
import { AreaIcon } from './AreaIcon';

const INSET = 3;

/** The two-segment switch between the API Explorer and Mockwell, with a highlight that slides. */
export function AppSwitcher({ active }: { active: Area['path'] }) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const activeIndex = AREAS.findIndex((area) => area.path === active);
  return (
    <Box
      role="group"
      sx={{
        position: 'relative',
        display: 'flex',
        p: `${INSET}px`,
        borderRadius: 2,
        bgcolor: 'action.hover',
        flexShrink: 0,
      }}
    >
      <Box
        aria-hidden
        sx={{
          position: 'absolute',
          top: INSET,
          bottom: INSET,
          // `left` (not a transform) so that right-to-left layouts mirror the slide.
          left: activeIndex === 0 ? INSET : '50%',
          width: `calc(50% - ${INSET}px)`,
          borderRadius: 1.5,
          bgcolor: 'background.paper',
          boxShadow: 1,
          transition: 'left 0.28s ease',
        }}
      />
      {AREAS.map((area) => {
        const pressed = area.path === active;
        return (
          <ButtonBase
            key={area.path}
            aria-pressed={pressed}
            onClick={() => navigate(area.path)}
            sx={{
              position: 'relative',
              flex: 1,
              minWidth: 96,
              gap: 0.75,
              px: 1,
              py: 0.5,
              borderRadius: 1.5,
              fontSize: 13,
              fontWeight: 600,
              whiteSpace: 'nowrap',
              color: pressed ? 'primary.main' : 'text.secondary',
              '&.Mui-focusVisible': { outline: 2, outlineColor: 'primary.main' },
            }}
          >
            <AreaIcon path={area.path} color="inherit" />
            {t(area.titleKey, area.title)}
          </ButtonBase>
        );
      })}
    </Box>
  );
}
