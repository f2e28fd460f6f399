import { Box, Divider, Typography } from '@mui/material';
import { Fragment } from 'react';
import { useTranslation } from 'react-i18next';
import type { ScriptLogEntry } from '../../workspace/records';

const LEVEL_COLOURS: Record<string, string> = {
  info: 'info.main',
  warn: 'warning.main',
  error: 'error.main',
};

/** The post-request script's console lines in order, each coloured by its level. */
export function ConsoleView({ logs }: { logs: ScriptLogEntry[] | undefined }) {
  const { t } = useTranslation();
  if (!logs?.length)
    return (
      <Typography variant="caption" color="text.secondary">
        {t('apiExplorer.noLogs', 'No console output. Use console.log(...) in a post-request script.')}
      </Typography>
    );
  return (
    <Box dir="ltr" sx={{ fontFamily: 'monospace', fontSize: 13 }} data-testid="response-console">
      {logs.map((entry, index) => (
        <Fragment key={index}>
          {index > 0 && <Divider />}
          <Box
            sx={{
              py: 0.5,
              color: LEVEL_COLOURS[entry.level] ?? 'text.primary',
              whiteSpace: 'pre-wrap',
              overflowWrap: 'anywhere',
            }}
          >
            <Box
              component="span"
              sx={{ fontVariant: 'small-caps', color: 'text.disabled', marginInlineEnd: 1 }}
            >
              {entry.level}
            </Box>
            {entry.message}
          </Box>
        </Fragment>
      ))}
    </Box>
  );
}
