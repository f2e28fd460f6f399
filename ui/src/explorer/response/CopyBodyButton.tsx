import ContentCopyIcon from '@mui/icons-material/ContentCopy';
import { IconButton, Tooltip } from '@mui/material';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { copyToClipboard } from '../../lib/clipboard';

const CONFIRM_MS = 2_000;

/** Copies the body as shown; says "Copied!" only when the clipboard took it. */
export function CopyBodyButton({ body }: { body: string }) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  return (
    <Tooltip title={copied ? t('common.copied', 'Copied!') : t('common.copy', 'Copy')}>
      <span>
        <IconButton
          size="small"
          disabled={body === ''}
          aria-label={t('common.copy', 'Copy')}
          data-testid="copy-response-body"
          onClick={async () => {
            if (!(await copyToClipboard(body))) return;
            setCopied(true);
            clearTimeout(timer.current);
            timer.current = setTimeout(() => setCopied(false), CONFIRM_MS);
          }}
        >
          <ContentCopyIcon fontSize="small" />
        </IconButton>
      </span>
    </Tooltip>
  );
}
