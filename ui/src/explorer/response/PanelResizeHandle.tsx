import { Box } from '@mui/material';
import type { KeyboardEvent, PointerEvent as ReactPointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { draggedPanelHeight, MIN_PANEL_HEIGHT } from './panelHeight';

const KEY_STEP_PX = 20;

/** The grip along the panel's top edge: dragging it up makes the panel taller; so do the arrow keys. */
export function PanelResizeHandle({
  height,
  available,
  onResize,
}: {
  height: number;
  available: number;
  onResize(height: number): void;
}) {
  const { t } = useTranslation();

  function start(event: ReactPointerEvent<HTMLElement>) {
    event.preventDefault();
    // captured, so the drag keeps its events over the HTML view's frame too
    const grip = event.currentTarget;
    grip.setPointerCapture(event.pointerId);
    const startY = event.clientY;
    const startHeight = height;
    const move = (moveEvent: PointerEvent) =>
      onResize(draggedPanelHeight(startHeight, startY - moveEvent.clientY, available));
    const end = () => {
      grip.removeEventListener('pointermove', move);
      grip.removeEventListener('lostpointercapture', end);
    };
    grip.addEventListener('pointermove', move);
    grip.addEventListener('lostpointercapture', end);
  }

  function step(event: KeyboardEvent) {
    const movedUp = event.key === 'ArrowUp' ? KEY_STEP_PX : event.key === 'ArrowDown' ? -KEY_STEP_PX : 0;
    if (!movedUp) return;
    event.preventDefault();
    onResize(draggedPanelHeight(height, movedUp, available));
  }

  return (
    <Box
      role="separator"
      aria-orientation="horizontal"
      aria-label={t('apiExplorer.resizeResponse', 'Resize response panel')}
      aria-valuenow={height}
      aria-valuemin={MIN_PANEL_HEIGHT}
      aria-valuemax={Math.max(MIN_PANEL_HEIGHT, available)}
      tabIndex={0}
      data-testid="response-resize-handle"
      onPointerDown={start}
      onKeyDown={step}
      sx={{
        height: 6,
        flexShrink: 0,
        cursor: 'ns-resize',
        display: 'grid',
        placeItems: 'center',
        '&::after': { content: '""', width: 32, height: 2, borderRadius: 1, bgcolor: 'divider' },
        '&:hover, &:focus-visible': { bgcolor: 'action.hover', outline: 'none' },
        '&:hover::after, &:focus-visible::after, &:active::after': { bgcolor: 'primary.main' },
      }}
    />
  );
}
