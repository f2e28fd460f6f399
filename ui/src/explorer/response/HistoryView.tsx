import ChevronRightIcon from '@mui/icons-material/ChevronRight';
import { Box, Chip, List, ListItemButton, Typography } from '@mui/material';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useResponseLogs } from '../../workspace/queries';
import type { ResponseLog } from '../../workspace/records';
import { mirroredInRtl } from '../narrow/mirroredInRtl';
import { BodyView } from './BodyView';
import { bodyType } from './bodyType';
import { ConsoleView } from './ConsoleView';
import { statusClass } from './statusClass';
import { timeOfDay } from './timeOfDay';

/**
 * The request's last responses, newest first, with the chosen one beside the list. The choice
 * belongs to the request it was made for and is dropped as soon as another request is active.
 */
export function HistoryView({ requestId }: { requestId: string }) {
  const { t } = useTranslation();
  const { data: logs = [] } = useResponseLogs(requestId);
  const [choice, setChoice] = useState<{ requestId: string; entryId: string } | null>(null);
  if (choice && choice.requestId !== requestId) setChoice(null);
  const chosen = choice?.requestId === requestId ? logs.find((log) => log.id === choice.entryId) : undefined;

  if (!logs.length)
    return (
      <Typography variant="body2" color="text.secondary" sx={{ p: 2 }}>
        {t('apiExplorer.noHistory', 'No history yet')}
      </Typography>
    );
  return (
    <Box sx={{ display: 'flex', height: '100%', minHeight: 0 }}>
      <List
        dense
        disablePadding
        aria-label={t('apiExplorer.history', 'History')}
        data-testid="history-list"
        sx={{ width: 200, flexShrink: 0, overflow: 'auto', borderInlineEnd: 1, borderColor: 'divider' }}
      >
        {logs.map((log) => (
          <HistoryEntry
            key={log.id}
            log={log}
            selected={log.id === chosen?.id}
            onChoose={() => setChoice({ requestId, entryId: log.id })}
          />
        ))}
      </List>
      <Box sx={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column' }} data-testid="history-side">
        {chosen ? (
          <ChosenEntry log={chosen} />
        ) : (
          <Typography variant="body2" color="text.secondary" sx={{ p: 2 }}>
            {t('apiExplorer.selectHistoryEntry', 'Select an entry to view')}
          </Typography>
        )}
      </Box>
    </Box>
  );
}

function HistoryEntry({
  log,
  selected,
  onChoose,
}: {
  log: ResponseLog;
  selected: boolean;
  onChoose(): void;
}) {
  const { t } = useTranslation();
  const { status, duration } = log.response;
  return (
    <ListItemButton selected={selected} onClick={onChoose} sx={{ gap: 1 }}>
      <Box sx={{ flex: 1, minWidth: 0 }}>
        <Box sx={{ display: 'flex', alignItems: 'center', gap: 1 }}>
          <Chip size="small" color={statusClass(status)} label={status} />
          <Typography variant="body2">
            {t('apiExplorer.durationMs', '{{duration}} ms', { duration })}
          </Typography>
        </Box>
        <Typography variant="caption" color="text.secondary">
          {timeOfDay(log.timestamp)}
        </Typography>
      </Box>
      <ChevronRightIcon fontSize="small" color={selected ? 'primary' : 'action'} sx={mirroredInRtl} />
    </ListItemButton>
  );
}

function ChosenEntry({ log }: { log: ResponseLog }) {
  const { t } = useTranslation();
  const { response } = log;
  const type = useMemo(() => bodyType(response.headers, response.body), [response]);
  return (
    <>
      <Box sx={{ flex: 1, minHeight: 0, p: type === 'html' ? 0 : 1 }}>
        <BodyView body={response.body} type={type} />
      </Box>
      {response.logs?.length ? (
        <Box sx={{ maxHeight: 160, overflow: 'auto', borderTop: 1, borderColor: 'divider', px: 1, pb: 1 }}>
          <Typography variant="caption" color="text.secondary" component="h3">
            {t('apiExplorer.console', 'Console')}
          </Typography>
          <ConsoleView logs={response.logs} />
        </Box>
      ) : null}
    </>
  );
}
