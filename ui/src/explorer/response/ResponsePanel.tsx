import HistoryIcon from '@mui/icons-material/History';
import TerminalIcon from '@mui/icons-material/Terminal';
import { Box, Tab, Tabs, Typography, useMediaQuery } from '@mui/material';
import { useId, useState, type ReactElement } from 'react';
import { useTranslation } from 'react-i18next';
import { isNarrow } from '../../kit/narrowLayout';
import { useExplorerState } from '../state/explorerState';
import { consoleTabText } from './consoleTabText';
import { FullScreenResponse } from './FullScreenResponse';
import { HistoryView } from './HistoryView';
import { clampPanelHeight, START_PANEL_HEIGHT } from './panelHeight';
import { PanelResizeHandle } from './PanelResizeHandle';
import { ResponseTabContent, type ResponseTab } from './ResponseTabContent';
import { StatusLine, type ShownResponse } from './StatusLine';
import { useShownResponse } from './useShownResponse';
import { ViewResponseButton } from './ViewResponseButton';

type PanelTab = ResponseTab | 'history';

/**
 * The response area under the request editor. `available` is the most height it may take so the
 * URL bar and Send stay on screen; the page works it out from its own layout. In narrow windows
 * the panel is only the status line and a way into the full-screen view.
 */
export function ResponsePanel({ available }: { available: number }) {
  const narrow = useMediaQuery(isNarrow);
  const isExecuting = useExplorerState((state) => state.isExecuting);
  const shown = useShownResponse();
  const [fullScreen, setFullScreen] = useState(false);
  const openFullScreen = () => setFullScreen(true);

  return (
    <>
      {narrow ? (
        <Box sx={{ borderTop: 1, borderColor: 'divider' }} data-testid="response-panel">
          <StatusLine shown={shown} isExecuting={isExecuting} onFullScreen={openFullScreen} />
          {shown && !isExecuting && <ViewResponseButton onClick={openFullScreen} />}
        </Box>
      ) : (
        <WideResponsePanel
          shown={shown}
          available={available}
          isExecuting={isExecuting}
          onFullScreen={openFullScreen}
        />
      )}
      <FullScreenResponse shown={shown} open={fullScreen} onClose={() => setFullScreen(false)} />
    </>
  );
}

function WideResponsePanel({
  shown,
  available,
  isExecuting,
  onFullScreen,
}: {
  shown: ShownResponse | null;
  available: number;
  isExecuting: boolean;
  onFullScreen(): void;
}) {
  const { t } = useTranslation();
  const requestId = useExplorerState((state) => state.activeRequestId);
  const [wanted, setWanted] = useState(START_PANEL_HEIGHT);
  const [tab, setTab] = useState<PanelTab>('body');
  const ids = useId();
  // clamped on every draw too, so a window made smaller never pushes the URL bar away
  const height = clampPanelHeight(wanted, available);
  const fillsEdgeToEdge = tab === 'history' || (tab === 'body' && shown?.type === 'html');

  const tabs: { value: PanelTab; label: string; icon?: ReactElement }[] = [
    { value: 'body', label: t('apiExplorer.responseBody', 'Body') },
    { value: 'headers', label: t('apiExplorer.responseHeaders', 'Headers') },
    { value: 'history', label: t('apiExplorer.history', 'History'), icon: <HistoryIcon fontSize="small" /> },
    {
      value: 'console',
      label: consoleTabText(t('apiExplorer.console', 'Console'), shown?.response.logs),
      icon: <TerminalIcon fontSize="small" />,
    },
  ];

  return (
    <Box
      component="section"
      aria-label={t('apiExplorer.response', 'Response')}
      data-testid="response-panel"
      sx={{
        height,
        flexShrink: 0,
        display: 'flex',
        flexDirection: 'column',
        borderTop: 1,
        borderColor: 'divider',
      }}
    >
      <PanelResizeHandle height={height} available={available} onResize={setWanted} />
      <StatusLine shown={shown} isExecuting={isExecuting} onFullScreen={onFullScreen} />
      <Tabs
        value={tab}
        onChange={(_event, value: PanelTab) => setTab(value)}
        variant="scrollable"
        sx={{ px: 1, minHeight: 36, borderBottom: 1, borderColor: 'divider' }}
      >
        {tabs.map(({ value, label, icon }) => (
          <Tab
            key={value}
            value={value}
            label={label}
            icon={icon}
            iconPosition="start"
            id={`${ids}-${value}`}
            aria-controls={`${ids}-panel`}
            sx={{ minHeight: 36, py: 0.5 }}
          />
        ))}
      </Tabs>
      <Box
        role="tabpanel"
        id={`${ids}-panel`}
        aria-labelledby={`${ids}-${tab}`}
        sx={{ flex: 1, minHeight: 0, p: fillsEdgeToEdge ? 0 : 0.5 }}
      >
        {tab !== 'history' ? (
          <ResponseTabContent tab={tab} shown={shown} headerNameWidth={200} />
        ) : requestId ? (
          <HistoryView requestId={requestId} />
        ) : (
          <Typography variant="body2" color="text.secondary" sx={{ p: 2 }}>
            {t('apiExplorer.noRequestSelected', 'Select a request from the sidebar')}
          </Typography>
        )}
      </Box>
    </Box>
  );
}
