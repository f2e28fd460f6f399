import { Box, Button, ToggleButton, ToggleButtonGroup, Typography } from '@mui/material';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { BeautifyOutcome } from '../../kit/code/beautify';
import type { BodyType } from '../../workspace/records';

/** How long the Beautify caption stays. */
export const BEAUTIFY_CAPTION_MS = 2500;

const TYPES: { type: BodyType; key: string; text: string }[] = [
  { type: 'none', key: 'apiExplorer.bodyType.none', text: 'None' },
  { type: 'json', key: 'apiExplorer.bodyType.json', text: 'JSON' },
  { type: 'text', key: 'apiExplorer.bodyType.text', text: 'Text' },
  { type: 'form-data', key: 'apiExplorer.bodyType.formData', text: 'Form Data' },
];

/** The body type toggle and, for JSON, Beautify with its caption. */
export function BodyToolbar({
  type,
  blank,
  onType,
  onBeautify,
}: {
  type: BodyType;
  /** The content is empty or white space only. */
  blank: boolean;
  onType(type: BodyType): void;
  onBeautify(): BeautifyOutcome;
}) {
  const { t } = useTranslation();
  const [outcome, setOutcome] = useState<BeautifyOutcome | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  function beautify() {
    setOutcome(onBeautify());
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setOutcome(null), BEAUTIFY_CAPTION_MS);
  }

  return (
    <Box sx={{ display: 'flex', alignItems: 'center', gap: 1, flexShrink: 0, px: 1 }}>
      {type === 'json' && outcome && (
        <Typography
          variant="caption"
          role="status"
          color={outcome === 'unfixable' ? 'error' : 'text.secondary'}
          sx={{ whiteSpace: 'nowrap' }}
        >
          {outcome === 'fixed'
            ? t('apiExplorer.jsonFixed', 'JSON fixed')
            : outcome === 'valid'
              ? t('apiExplorer.jsonAlreadyValid', 'Already valid JSON')
              : t('apiExplorer.jsonUnfixable', 'Could not fix JSON')}
        </Typography>
      )}
      {type === 'json' && (
        <Button size="small" disabled={blank} onClick={beautify} sx={{ flexShrink: 0 }}>
          {t('apiExplorer.beautify', 'Beautify')}
        </Button>
      )}
      <ToggleButtonGroup
        size="small"
        exclusive
        value={type}
        aria-label={t('apiExplorer.bodyTypeLabel', 'Body type')}
        // Pressing the chosen entry again gives null: the type stays.
        onChange={(_event, next: BodyType | null) => next && onType(next)}
      >
        {TYPES.map((entry) => (
          <ToggleButton key={entry.type} value={entry.type} sx={{ py: 0.25, px: 1, textTransform: 'none' }}>
            {t(entry.key, entry.text)}
          </ToggleButton>
        ))}
      </ToggleButtonGroup>
    </Box>
  );
}
