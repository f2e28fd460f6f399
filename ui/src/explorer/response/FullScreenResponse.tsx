import CloseIcon from '@mui/icons-material/Close';
import { Box, Dialog, IconButton, Tab, Tabs, Tooltip } from '@mui/material';
import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { consoleTabText } from './consoleTabText';
import { CopyBodyButton } from './CopyBodyButton';
import { ResponseTabContent, type ResponseTab } from './ResponseTabContent';
import { StatusChips } from './StatusChips';
import type { ShownResponse } from './StatusLine';

/** The shown response in a full-window dialog; Escape, the close button or the backdrop close it. */
export function FullScreenResponse({
  shown,
  open,
  onClose,
}: {
  shown: ShownResponse | null;
  open: boolean;
  onClose(): void;
}) {
  const titleId = useId();
  return (
    <Dialog fullScreen open={open && shown !== null} onClose={onClose} aria-labelledby={titleId}>
      {shown && <FullScreenContent shown={shown} titleId={titleId} onClose={onClose} />}
    </Dialog>
  );
}

/** Mounted only while open, so every opening starts on the Body tab. */
function FullScreenContent({
  shown,
  titleId,
  onClose,
}: {
  shown: ShownResponse;
  titleId: string;
  onClose(): void;
}) {
  const { t } = useTranslation();
  const [tab, setTab] = useState<ResponseTab>('body');
  const ids = useId();
  return (
    <Box sx={{ display: 'flex', flexDirection: 'column', height: '100%' }} data-testid="response-full-screen">
      <Box
        sx={{
          display: 'flex',
          alignItems: 'center',
          gap: 1,
          px: 2,
          py: 1,
          borderBottom: 1,
          borderColor: 'divider',
        }}
      >
        {/* names the dialog for screen readers; the chips say the rest */}
        <span id={titleId} hidden>
          {t('apiExplorer.response', 'Response')}
        </span>
        <Box sx={{ flex: 1, minWidth: 0 }}>
          <StatusChips response={shown.response} type={shown.type} />
        </Box>
        <CopyBodyButton body={shown.response.body} />
        <Tooltip title={t('common.close', 'Close')}>
          <IconButton size="small" aria-label={t('common.close', 'Close')} onClick={onClose}>
            <CloseIcon fontSize="small" />
          </IconButton>
        </Tooltip>
      </Box>
      <Tabs
        value={tab}
        onChange={(_event, value: ResponseTab) => setTab(value)}
        sx={{ px: 1, minHeight: 40 }}
      >
        {(['body', 'headers', 'console'] as const).map((value) => (
          <Tab
            key={value}
            value={value}
            id={`${ids}-${value}`}
            aria-controls={`${ids}-panel`}
            label={tabText(t, value, shown)}
            sx={{ minHeight: 40 }}
          />
        ))}
      </Tabs>
      <Box
        role="tabpanel"
        id={`${ids}-panel`}
        aria-labelledby={`${ids}-${tab}`}
        sx={{ flex: 1, minHeight: 0 }}
      >
        <ResponseTabContent tab={tab} shown={shown} headerNameWidth={240} />
      </Box>
    </Box>
  );
}

function tabText(
  t: (key: string, fallback: string) => string,
  tab: ResponseTab,
  shown: ShownResponse,
): string {
  if (tab === 'body') return t('apiExplorer.responseBody', 'Body');
  if (tab === 'headers') return t('apiExplorer.responseHeaders', 'Headers');
  return consoleTabText(t('apiExplorer.console', 'Console'), shown.response.logs);
}
