import { Box, Typography } from '@mui/material';
import { useTranslation } from 'react-i18next';
import { BodyView } from './BodyView';
import { ConsoleView } from './ConsoleView';
import { HeadersView } from './HeadersView';
import type { ShownResponse } from './StatusLine';

export type ResponseTab = 'body' | 'headers' | 'console';

/** The content of the Body, Headers or Console tab, in the panel and in the full-screen view alike. */
export function ResponseTabContent({
  tab,
  shown,
  headerNameWidth,
}: {
  tab: ResponseTab;
  shown: ShownResponse | null;
  headerNameWidth: number;
}) {
  const { t } = useTranslation();
  if (!shown)
    return (
      <Typography variant="body2" color="text.secondary" sx={{ p: 2 }}>
        {t('apiExplorer.noResponse', 'Send a request to see the response')}
      </Typography>
    );
  if (tab === 'body')
    return (
      // an HTML page fills its place edge to edge; text keeps a small margin
      <Box sx={{ height: '100%', p: shown.type === 'html' ? 0 : 1, boxSizing: 'border-box' }}>
        <BodyView body={shown.response.body} type={shown.type} />
      </Box>
    );
  return (
    <Box sx={{ height: '100%', overflow: 'auto', p: 1.5, boxSizing: 'border-box' }}>
      {tab === 'headers' ? (
        <HeadersView headers={shown.response.headers} nameWidth={headerNameWidth} />
      ) : (
        <ConsoleView logs={shown.response.logs} />
      )}
    </Box>
  );
}
