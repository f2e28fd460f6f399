import CloseIcon from '@mui/icons-material/Close';
import PushPinIcon from '@mui/icons-material/PushPin';
import { Box, IconButton, Tooltip } from '@mui/material';
import { memo, type KeyboardEvent, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { OpenTab } from '../state/explorerState';
import { tabMethodColor } from './tabMethodColor';

export interface TabHandlers {
  activate(id: string): void;
  close(id: string): void;
  /** Opens the tab's menu at a point of the window. */
  openMenu(id: string, at: { top: number; left: number }): void;
}

const NAME_TOOLTIP_DELAY_MS = 600;

/** One tab of the strip: method, name, and a pin mark or a close button. */
export const TabItem = memo(function TabItem({
  tab,
  active,
  handlers,
}: {
  tab: OpenTab;
  active: boolean;
  handlers: TabHandlers;
}) {
  const { t } = useTranslation();
  const { requestId: id, draft, pinned } = tab;

  function onKeyDown(event: KeyboardEvent<HTMLElement>) {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      handlers.activate(id);
    } else if (event.key === 'ContextMenu' || (event.shiftKey && event.key === 'F10')) {
      event.preventDefault();
      const box = event.currentTarget.getBoundingClientRect();
      handlers.openMenu(id, { top: box.bottom, left: box.left });
    }
  }
  function onContextMenu(event: MouseEvent<HTMLElement>) {
    event.preventDefault();
    handlers.openMenu(id, { top: event.clientY, left: event.clientX });
  }

  return (
    <Box
      role="tab"
      tabIndex={0}
      aria-selected={active}
      aria-label={draft.name}
      data-tab-id={id}
      onClick={() => !active && handlers.activate(id)}
      onKeyDown={onKeyDown}
      onContextMenu={onContextMenu}
      sx={{
        flex: '0 0 auto',
        minWidth: 120,
        maxWidth: 200,
        height: '100%',
        display: 'flex',
        alignItems: 'center',
        gap: 0.75,
        paddingInlineStart: '10px',
        paddingInlineEnd: '4px',
        cursor: 'pointer',
        userSelect: 'none',
        borderInlineEnd: 1,
        borderColor: 'divider',
        color: active ? 'text.primary' : 'text.secondary',
        bgcolor: active ? 'background.paper' : 'transparent',
        boxShadow: (theme) => (active ? `inset 0 -2px 0 ${theme.palette.primary.main}` : 'none'),
        '&:hover': active ? {} : { bgcolor: 'action.hover' },
        '&:focus-visible': { outline: 2, outlineColor: 'primary.main', outlineOffset: -2 },
        '&:hover .tab-close': { opacity: 1 },
      }}
    >
      <Box
        component="span"
        sx={{ fontFamily: 'monospace', fontSize: 11, fontWeight: 700, color: tabMethodColor(draft.method) }}
      >
        {draft.method}
      </Box>
      <Tooltip title={draft.name} enterDelay={NAME_TOOLTIP_DELAY_MS} enterNextDelay={NAME_TOOLTIP_DELAY_MS}>
        <Box
          component="span"
          dir="auto"
          sx={{
            flex: 1,
            minWidth: 0,
            fontSize: 13,
            overflow: 'hidden',
            textOverflow: 'ellipsis',
            whiteSpace: 'nowrap',
          }}
        >
          {draft.name}
        </Box>
      </Tooltip>
      {pinned ? (
        <PushPinIcon data-testid="tab-pinned" sx={{ fontSize: 14, mx: 0.5, color: 'text.secondary' }} />
      ) : (
        <IconButton
          className="tab-close"
          size="small"
          tabIndex={-1}
          aria-label={t('apiExplorer.tabs.close', 'Close')}
          onClick={(event) => {
            event.stopPropagation();
            handlers.close(id);
          }}
          sx={{ p: 0.25, opacity: 0.5 }}
        >
          <CloseIcon sx={{ fontSize: 14 }} />
        </IconButton>
      )}
    </Box>
  );
});
