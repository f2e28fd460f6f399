import { Box, useTheme } from '@mui/material';
import type { PointerEvent as ReactPointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { clampWidth, writeWidth } from './layoutSettings';

/**
 * The invisible grip on the panel's end edge. The width follows the pointer while it is held
 * (towards the end edge is wider, also right to left) and is stored once, on release.
 */
export function ResizeHandle({ width, onResize }: { width: number; onResize(width: number): void }) {
  const { t } = useTranslation();
  const rtl = useTheme().direction === 'rtl';

  function start(event: ReactPointerEvent) {
    event.preventDefault();
    const startX = event.clientX;
    const startWidth = width;
    let current = width;
    const body = document.body.style;
    const saved = { cursor: body.cursor, userSelect: body.userSelect };
    body.cursor = 'col-resize';
    body.userSelect = 'none';
    const move = (moveEvent: PointerEvent) => {
      const moved = (moveEvent.clientX - startX) * (rtl ? -1 : 1);
      current = clampWidth(startWidth + moved);
      onResize(current);
    };
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      body.cursor = saved.cursor;
      body.userSelect = saved.userSelect;
      writeWidth(current);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  }

  return (
    <Box
      role="separator"
      aria-orientation="vertical"
      aria-label={t('apiExplorer.resizeSidebar', 'Resize sidebar')}
      aria-valuenow={width}
      data-testid="sidebar-resize-handle"
      onPointerDown={start}
      sx={{
        position: 'absolute',
        top: 0,
        bottom: 0,
        insetInlineEnd: -3,
        width: 6,
        cursor: 'col-resize',
        zIndex: 2,
        '&::after': {
          content: '""',
          position: 'absolute',
          top: 0,
          bottom: 0,
          insetInlineStart: 2,
          width: 2,
          bgcolor: 'primary.main',
          opacity: 0,
        },
        '&:hover::after, &:active::after': { opacity: 1 },
      }}
    />
  );
}
