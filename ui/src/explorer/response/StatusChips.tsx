import { Chip, Stack } from '@mui/material';
import { useTranslation } from 'react-i18next';
import type { ResponseRecord } from '../../workspace/records';
import type { BodyType } from './bodyType';
import { sizeText } from './sizeText';
import { statusClass } from './statusClass';

/** Status, time, size and body type of a response, as the status line and full-screen header show them. */
export function StatusChips({ response, type }: { response: ResponseRecord; type: BodyType }) {
  const { t } = useTranslation();
  const status = response.statusText ? `${response.status} ${response.statusText}` : String(response.status);
  // code and reason, and number and unit, keep their order in a right-to-left page
  const ltr = (text: string) => <span dir="ltr">{text}</span>;
  return (
    <Stack
      direction="row"
      spacing={1}
      useFlexGap
      sx={{ flexWrap: 'wrap', minWidth: 0 }}
      data-testid="response-chips"
    >
      <Chip
        size="small"
        color={statusClass(response.status)}
        label={ltr(status)}
        data-testid="response-status"
      />
      <Chip
        size="small"
        variant="outlined"
        label={t('apiExplorer.durationMs', '{{duration}} ms', { duration: response.duration })}
        data-testid="response-duration"
      />
      <Chip
        size="small"
        variant="outlined"
        label={ltr(sizeText(response.size))}
        data-testid="response-size"
      />
      <Chip size="small" variant="outlined" label={type.toUpperCase()} data-testid="response-type" />
    </Stack>
  );
}
