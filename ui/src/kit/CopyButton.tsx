import CheckIcon from '@mui/icons-material/Check';
import ContentCopyIcon from '@mui/icons-material/ContentCopy';
import { IconButton, Tooltip } from '@mui/material';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { copyToClipboard } from '../lib/clipboard';

export interface CopyButtonProps {
  text: string;
  /** The tooltip before a copy. */
  hint: string;
  /** The accessible name; the hint when not given. */
  name?: string;
  /** How long "Copied!" stays. */
  confirmMs: number;
  /** Whether the icon turns into a green check mark while "Copied!" stays. */
  checkMark?: boolean;
  iconSize?: 'inherit' | 'small';
  testId?: string;
}

/** Copies the text as given; says "Copied!" only when the clipboard took it. Disabled when empty. */
export function CopyButton({
  text,
  hint,
  name,
  confirmMs,
  checkMark = false,
  iconSize = 'small',
  testId,
}: CopyButtonProps) {
  const { t } = useTranslation();
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  return (
    <Tooltip title={copied ? t('common.copied', 'Copied!') : hint}>
      <span>
        <IconButton
          size="small"
          disabled={text === ''}
          aria-label={name ?? hint}
          data-testid={testId}
          onClick={async () => {
            if (!(await copyToClipboard(text))) return;
            setCopied(true);
            clearTimeout(timer.current);
            timer.current = setTimeout(() => setCopied(false), confirmMs);
          }}
        >
          {copied && checkMark ? (
            <CheckIcon fontSize={iconSize} color="success" />
          ) : (
            <ContentCopyIcon fontSize={iconSize} />
          )}
        </IconButton>
      </span>
    </Tooltip>
  );
}
